#pragma once
// A strict byte string: its length as 8 bytes big-endian, then the bytes. Reading slices the
// input chunk when it holds the bytes, so decoding copies only across chunk breaks.

#include "platform/bytes/byte_string.h"
#include "platform/stream/codec.h"

namespace platform::stream {

template <> struct Codec<platform::bytes::ByteString> {
  static constexpr std::size_t minSize = 8;
  static void write(BufferWriter& w, const platform::bytes::ByteString& bytes) {
    writeCount(w, bytes.size());
    w.writeBytes(bytes.span());
  }
  static platform::bytes::ByteString read(Reader& r);
};

} // namespace platform::stream
