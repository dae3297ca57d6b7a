/*
 * Streams a module name as its bare text, without FastString's quotes.
 */
#include "platform/compiler/module_name.h"

#include <ostream>

namespace platform::compiler {

std::ostream& operator<<(std::ostream& out, const ModuleName& name) { return out << name.fs.view(); }

} // namespace platform::compiler
