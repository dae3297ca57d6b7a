#pragma once
// The failure a decoder throws from inside; the runners catch it once and turn it into a value.

#include <cstdint>
#include <string>

namespace platform::stream {

// Offset: the bytes consumed from the start at the failure point. Message: the failure text.
// It does not derive from std::exception, so that handlers for ordinary errors inside codecs
// never swallow it by accident.
struct DecodeFailure {
  std::int64_t offset;
  std::string message;
};

} // namespace platform::stream
