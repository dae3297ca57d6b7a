#pragma once
// The constructor tag of a sum of up to 256 constructors: one byte, 0 for the first constructor.

#include <cstddef>
#include <cstdint>

#include "platform/bytes/buffer_writer.h"
#include "platform/stream/reader.h"

namespace platform::stream {

inline void writeTag(platform::bytes::BufferWriter& w, std::uint8_t tag) { w.writeByte(tag); }

// A tag not below `constructorCount` fails at the tag's offset, consuming nothing.
inline std::uint8_t readTag(Reader& r, std::size_t constructorCount) {
  const Byte tag = r.peekByte();
  if (tag >= constructorCount) r.fail(messages::invalidTag);
  r.skip(1);
  return tag;
}

} // namespace platform::stream
