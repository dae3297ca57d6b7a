#pragma once
// The writers' count of the nested values being written on this thread, kept as the reader keeps
// its depth (Reader::DepthGuard) and shared by every recursive writer (type representations, the
// syntax tree), so that a value nested deeper than the reader accepts is refused when written.

#include <stdexcept>
#include <string>

#include "platform/stream/messages.h"
#include "platform/stream/reader.h"

namespace platform::stream {

inline thread_local int writeDepth = 0;

// One level of nesting being written: throws std::invalid_argument past Reader::maxDepth levels.
class WriteDepthGuard {
public:
  WriteDepthGuard() {
    if (writeDepth >= Reader::maxDepth) [[unlikely]]
      refuse();
    ++writeDepth;
  }
  ~WriteDepthGuard() { --writeDepth; }
  WriteDepthGuard(const WriteDepthGuard&) = delete;
  WriteDepthGuard& operator=(const WriteDepthGuard&) = delete;

  [[noreturn]] static void refuse() { throw std::invalid_argument(std::string(messages::tooDeepToWrite)); }
};

} // namespace platform::stream
