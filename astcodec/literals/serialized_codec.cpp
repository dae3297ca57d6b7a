// Serialised values (the form is described in astcodec/core/irregular.h).
#include <tuple>

#include "astcodec/core/irregular.h"

namespace astcodec::core {

using platform::syntax::Serialized;

void IrregularCodec<Serialized>::write(BufferWriter& w, const Serialized& value) {
  const auto fields = value.fields();
  platform::stream::Codec<platform::stream::TypeRep>::write(w, std::get<0>(fields));
  const auto& bytes = std::get<1>(fields);
  // A view of the list's own storage: the bytes are copied once, into the output.
  platform::stream::Codec<platform::bytes::ByteString>::write(
      w, platform::bytes::ByteString(nullptr, bytes.data(), bytes.size()));
}

void IrregularCodec<Serialized>::readInto(Reader& r, Serialized& out) {
  auto fields = out.fields();
  std::get<0>(fields) = platform::stream::Codec<platform::stream::TypeRep>::read(r);
  const platform::bytes::ByteString bytes = platform::stream::Codec<platform::bytes::ByteString>::read(r);
  std::get<1>(fields).assign(bytes.begin(), bytes.end());
}

} // namespace astcodec::core
