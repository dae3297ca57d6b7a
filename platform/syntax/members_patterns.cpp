// Out-of-line members of the sums of the patterns family.

#include "platform/syntax/syntax.h"
#include "platform/syntax/variant_members.h"

namespace platform::syntax {

BINKIT_SUM_OUT_OF_LINE(Pat)

} // namespace platform::syntax
