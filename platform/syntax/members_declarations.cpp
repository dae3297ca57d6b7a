// Out-of-line members of the sums of the declarations family.

#include "platform/syntax/syntax.h"
#include "platform/syntax/variant_members.h"

namespace platform::syntax {

BINKIT_SUM_OUT_OF_LINE(Dec)
BINKIT_SUM_OUT_OF_LINE(Pragma)
BINKIT_SUM_OUT_OF_LINE(PatSynDir)
BINKIT_SUM_OUT_OF_LINE(Info)

} // namespace platform::syntax
