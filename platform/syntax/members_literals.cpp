// Out-of-line members of the sums of the literals family (platform/syntax/families.h).

#include "platform/syntax/families.h"
#include "platform/syntax/syntax.h"
#include "platform/syntax/variant_members.h"

namespace platform::syntax {

BINKIT_SYNTAX_LITERAL(BINKIT_SYNTAX_SKIP, BINKIT_SUM_OUT_OF_LINE)

} // namespace platform::syntax
