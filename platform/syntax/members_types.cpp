// Out-of-line members of the sums of the types family.

#include "platform/syntax/syntax.h"
#include "platform/syntax/variant_members.h"

namespace platform::syntax {

BINKIT_SUM_OUT_OF_LINE(Type)
BINKIT_SUM_OUT_OF_LINE(FamilyResultSig)
BINKIT_SUM_OUT_OF_LINE(DocLoc)
BINKIT_SUM_OUT_OF_LINE(Con)
BINKIT_SUM_OUT_OF_LINE(DerivStrategy)
BINKIT_SUM_OUT_OF_LINE(Foreign)
BINKIT_SUM_OUT_OF_LINE(RuleBndr)

} // namespace platform::syntax
