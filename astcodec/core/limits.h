#pragma once
// Limits of the syntax-tree decoder.

#include "platform/stream/reader.h"

namespace astcodec {

// Deepest nesting of syntax-tree values a decoder accepts. Real programs stay far below it; input
// nested deeper fails cleanly instead of exhausting the stack.
inline constexpr int maxNestingDepth = platform::stream::Reader::maxDepth;

} // namespace astcodec
