// Out-of-line members of the sums of the small family.

#include "platform/syntax/syntax.h"
#include "platform/syntax/variant_members.h"

namespace platform::syntax {

BINKIT_SUM_OUT_OF_LINE(NameFlavour)
BINKIT_SUM_OUT_OF_LINE(Phases)
BINKIT_SUM_OUT_OF_LINE(AnnTarget)
BINKIT_SUM_OUT_OF_LINE(AnnLookup)
BINKIT_SUM_OUT_OF_LINE(PatSynArgs)
BINKIT_SUM_OUT_OF_LINE(Lit)
BINKIT_SUM_OUT_OF_LINE(TyLit)

} // namespace platform::syntax
