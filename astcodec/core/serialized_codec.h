#pragma once
// Serialised values: the type representation through the framework's writer, then the byte list as
// one strict byte string (its length as 8 bytes big-endian, then the bytes), no tag. The reader
// takes the two back in the same order.

#include <tuple>

#include "astcodec/core/reflection.h"
#include "platform/stream/stream.h"

namespace astcodec::core {

template <> struct IrregularCodec<platform::syntax::Serialized> {
  static void write(platform::bytes::BufferWriter& w, const platform::syntax::Serialized& value) {
    const auto fields = value.fields();
    platform::stream::Codec<platform::stream::TypeRep>::write(w, std::get<0>(fields));
    const auto& bytes = std::get<1>(fields);
    // A view of the list's own storage: the bytes are copied once, into the output.
    platform::stream::Codec<platform::bytes::ByteString>::write(
        w, platform::bytes::ByteString(nullptr, bytes.data(), bytes.size()));
  }
  static void readInto(platform::stream::Reader& r, platform::syntax::Serialized& out) {
    auto fields = out.fields();
    std::get<0>(fields) = platform::stream::Codec<platform::stream::TypeRep>::read(r);
    const platform::bytes::ByteString bytes = platform::stream::Codec<platform::bytes::ByteString>::read(r);
    std::get<1>(fields).assign(bytes.begin(), bytes.end());
  }
};

} // namespace astcodec::core
