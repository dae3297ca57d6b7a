#pragma once
// Lists of bytes in the list form: the element count as 8 bytes big-endian (the writer asks for 8
// free bytes), then the elements.

#include <cstdint>
#include <span>

#include "platform/stream/stream.h"

namespace astcodec::core {

// A list of bytes: the count, then the bytes, copied in runs; whenever a buffer fills up the writer
// asks for one more free byte.
inline void writeByteList(platform::bytes::BufferWriter& w, std::span<const std::uint8_t> bytes) {
  platform::stream::writeCount(w, bytes.size());
  w.writeBytes(bytes.data(), bytes.size());
}

} // namespace astcodec::core
