#pragma once
// Raw byte blocks: written as the framework's strict byte string (the block's size as 8 bytes
// big-endian, then its bytes, taken from the block's own storage); read back as a block at offset 0
// of the byte string read.

#include "astcodec/core/reflection.h"
#include "platform/stream/stream.h"

namespace astcodec::core {

template <> struct IrregularCodec<platform::syntax::Bytes> {
  static void write(platform::bytes::BufferWriter& w, const platform::syntax::Bytes& value) {
    platform::stream::Codec<platform::bytes::ByteString>::write(w, value.block());
  }
  static void readInto(platform::stream::Reader& r, platform::syntax::Bytes& out) {
    out = platform::syntax::Bytes(platform::stream::Codec<platform::bytes::ByteString>::read(r));
  }
};

} // namespace astcodec::core
