#pragma once
// The cereal peer of the syntax-tree rows: the tree through cereal's binary archive. Each direction
// is compiled in a translation unit of its own, as cereal instantiates its whole archive code for
// every type of the tree.

#include <cstddef>
#include <vector>

#include "bench/output_buffer.h"
#include "platform/syntax/syntax.h"

namespace bench {

// Writes the declarations through the buffer's stream; the number of bytes written.
std::size_t cerealEncodeInto(OutputBuffer& out, const std::vector<platform::syntax::Dec>& decs);
// Reads back what cerealEncodeInto wrote, in place.
std::vector<platform::syntax::Dec> cerealDecode(const char* data, std::size_t size);

} // namespace bench
