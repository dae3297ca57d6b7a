#pragma once
// The writers' nesting limit, kept as the reader keeps its own (Reader::DepthGuard) and shared by
// every recursive writer (type representations, the syntax tree), so that a value nested deeper
// than the reader accepts is refused when written. The count lives on the writer (or, for a check
// made before any writer exists, on the walk); the limit and its message belong to this layer.

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/bytes/buffer_writer.h"
#include "platform/stream/messages.h"
#include "platform/stream/reader.h"

namespace platform::stream {

// Out of line and cold: the guards on the recursive paths keep nothing of the throw in their frames.
[[noreturn, gnu::noinline, gnu::cold]] inline void refuseTooDeepToWrite() {
  throw std::invalid_argument(std::string(messages::tooDeepToWrite));
}

// Calls write(args...) as one level of nesting on `depth` (a writer's depth(), or a check's own
// count), restoring the count however it ends: throws std::invalid_argument, before writing
// anything, past Reader::maxDepth levels. A function over a plain function and its arguments
// rather than a guard object or a closure: inlined, it keeps nothing on the frame of the level it
// counts, where an object holding a reference takes a stack slot of its own on every level under
// AddressSanitizer.
template <class Write, class... Args>
[[gnu::always_inline]] inline void writeNested(int& depth, Write* write, Args&&... args) {
  if (depth >= Reader::maxDepth) [[unlikely]]
    refuseTooDeepToWrite();
  ++depth;
  try {
    write(std::forward<Args>(args)...);
  } catch (...) {
    --depth;
    throw;
  }
  --depth;
}

} // namespace platform::stream
