// Raw byte blocks (their form is described in astcodec/core/irregular.h).
#include "astcodec/core/irregular.h"

namespace astcodec::core {

void IrregularCodec<platform::syntax::Bytes>::write(BufferWriter& w, const platform::syntax::Bytes& value) {
  platform::stream::Codec<platform::bytes::ByteString>::write(w, value.block());
}

void IrregularCodec<platform::syntax::Bytes>::readInto(Reader& r, platform::syntax::Bytes& out) {
  out = platform::syntax::Bytes(platform::stream::Codec<platform::bytes::ByteString>::read(r));
}

} // namespace astcodec::core
