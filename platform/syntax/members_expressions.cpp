// Out-of-line members of the sums of the expressions family.

#include "platform/syntax/syntax.h"
#include "platform/syntax/variant_members.h"

namespace platform::syntax {

BINKIT_SUM_OUT_OF_LINE(Exp)
BINKIT_SUM_OUT_OF_LINE(Stmt)
BINKIT_SUM_OUT_OF_LINE(Guard)
BINKIT_SUM_OUT_OF_LINE(Body)
BINKIT_SUM_OUT_OF_LINE(Range)

} // namespace platform::syntax
