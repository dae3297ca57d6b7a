// Raw byte blocks and lists of bytes (the forms are described in astcodec/core/irregular.h).
#include "astcodec/core/irregular.h"

namespace astcodec::core {

void IrregularCodec<platform::syntax::Bytes>::write(BufferWriter& w, const platform::syntax::Bytes& value) {
  platform::stream::Codec<platform::bytes::ByteString>::write(w, value.block());
}

void IrregularCodec<platform::syntax::Bytes>::readInto(Reader& r, platform::syntax::Bytes& out) {
  out = platform::syntax::Bytes(platform::stream::Codec<platform::bytes::ByteString>::read(r));
}

void writeByteList(BufferWriter& w, std::span<const std::uint8_t> bytes) {
  platform::stream::writeCount(w, bytes.size());
  w.writeBytes(bytes.data(), bytes.size());
}

} // namespace astcodec::core
