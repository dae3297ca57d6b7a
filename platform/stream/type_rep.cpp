#include "platform/stream/type_rep.h"

#include "platform/stream/structural_codecs.h"
#include "platform/stream/text_codecs.h"

namespace platform::stream {

namespace {
using Arguments = ListCodec<TypeRep, Codec<TypeRep>>;
} // namespace

void Codec<TypeRep>::write(BufferWriter& w, const TypeRep& rep) {
  Codec<std::string>::write(w, rep.package);
  Codec<std::string>::write(w, rep.module);
  Codec<std::string>::write(w, rep.name);
  Arguments::write(w, rep.arguments);
}

TypeRep Codec<TypeRep>::read(Reader& r) {
  Reader::DepthGuard guard(r);
  TypeRep rep;
  rep.package = Codec<std::string>::read(r);
  rep.module = Codec<std::string>::read(r);
  rep.name = Codec<std::string>::read(r);
  rep.arguments = Arguments::read(r);
  return rep;
}

std::ostream& operator<<(std::ostream& out, const TypeRep& rep) {
  out << rep.package << ':' << rep.module << '.' << rep.name;
  for (const TypeRep& argument : rep.arguments) out << " (" << argument << ')';
  return out;
}

} // namespace platform::stream
