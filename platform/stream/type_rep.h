#pragma once
// A representation of a type: a type constructor (package, module, name) applied to argument
// types. On the wire: the three names as Strings, then the arguments as a list.

#include <ostream>
#include <string>
#include <vector>

#include "platform/stream/codec.h"

namespace platform::stream {

struct TypeRep {
  std::string package;
  std::string module;
  std::string name;
  std::vector<TypeRep> arguments;

  friend bool operator==(const TypeRep&, const TypeRep&) = default;
};

std::ostream& operator<<(std::ostream& out, const TypeRep& rep);

template <> struct Codec<TypeRep> {
  static constexpr std::size_t minSize = 32;
  static void write(BufferWriter& w, const TypeRep& rep);
  // Nested arguments are bounded by Reader::maxDepth.
  static TypeRep read(Reader& r);
};

} // namespace platform::stream
