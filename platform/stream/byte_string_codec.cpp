/*
 * Decodes a byte string: readCount rejects a negative length before the bytes are taken.
 */
#include "platform/stream/byte_string_codec.h"

namespace platform::stream {

platform::bytes::ByteString Codec<platform::bytes::ByteString>::read(Reader& r) {
  const std::uint64_t length = readCount(r);
  return r.readByteString(static_cast<std::size_t>(length));
}

} // namespace platform::stream
