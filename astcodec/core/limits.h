#pragma once
// Limits of the syntax-tree codec.

#include "platform/stream/reader.h"
#include "platform/stream/write_depth.h"

namespace astcodec {

// Deepest nesting of syntax-tree values (sums within sums) the codec accepts. Real programs stay
// far below it; input nested deeper fails cleanly instead of exhausting the stack, and the writer
// refuses a value nested deeper, so that whatever it writes reads back.
inline constexpr int maxNestingDepth = platform::stream::Reader::maxDepth;

namespace core {

// The writer counts the sums being written as the reader counts them, together with the type
// representations inside them: put and write throw std::invalid_argument for a value nested deeper
// than the reader accepts.
using platform::stream::writeNested;

} // namespace core
} // namespace astcodec
