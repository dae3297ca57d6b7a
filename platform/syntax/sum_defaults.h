#pragma once
// The default constructors of the sums, inline, defined once every sum is complete (so that
// building a sum's variant may compile the destructors of all the sums its constructors hold).
// syntax.h includes this header, so every user of the syntax types sees them.

#include "platform/syntax/constructors.h"
#include "platform/syntax/families.h"
#include "platform/syntax/info.h"
#include "platform/syntax/literals.h"
#include "platform/syntax/names.h"
#include "platform/syntax/small_types.h"
#include "platform/syntax/syntax_reflection.h"
#include "platform/syntax/terms.h"
#include "platform/syntax/types.h"

namespace platform::syntax {

BINKIT_SYNTAX_LITERAL(BINKIT_SYNTAX_SKIP, BINKIT_SUM_DEFAULT_CONSTRUCTOR)
BINKIT_SYNTAX_TYPE(BINKIT_SYNTAX_SKIP, BINKIT_SUM_DEFAULT_CONSTRUCTOR)
BINKIT_SYNTAX_EXPRESSION(BINKIT_SYNTAX_SKIP, BINKIT_SUM_DEFAULT_CONSTRUCTOR)
BINKIT_SYNTAX_DECLARATION(BINKIT_SYNTAX_SKIP, BINKIT_SUM_DEFAULT_CONSTRUCTOR)

} // namespace platform::syntax
