#pragma once
// Limits of the syntax-tree codec.

#include <stdexcept>
#include <string>

#include "platform/stream/messages.h"
#include "platform/stream/reader.h"

namespace astcodec {

// Deepest nesting of syntax-tree values (sums within sums) the codec accepts. Real programs stay
// far below it; input nested deeper fails cleanly instead of exhausting the stack, and the writer
// refuses a value nested deeper, so that whatever it writes reads back.
inline constexpr int maxNestingDepth = platform::stream::Reader::maxDepth;

namespace core {

// The writer's count of the sums being written on this thread, kept as the reader keeps its own:
// a value nested deeper than the reader accepts throws std::invalid_argument from put.
inline thread_local int writeDepth = 0;

class WriteDepthGuard {
public:
  WriteDepthGuard() {
    if (writeDepth >= maxNestingDepth) [[unlikely]]
      throw std::invalid_argument(std::string(platform::stream::messages::tooDeepToWrite));
    ++writeDepth;
  }
  ~WriteDepthGuard() { --writeDepth; }
  WriteDepthGuard(const WriteDepthGuard&) = delete;
  WriteDepthGuard& operator=(const WriteDepthGuard&) = delete;
};

} // namespace core
} // namespace astcodec
