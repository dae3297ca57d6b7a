#pragma once
// A representation of a type: a type constructor (package, module, name) applied to argument
// types. On the wire: the three names as Strings, then the arguments as a list.
//
// Copying, comparing, printing and destroying a representation use no stack per level of nesting,
// whatever its depth; writing it counts its levels with the other nested values being written
// (write_depth.h) and refuses what the reader would refuse.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/stream/codec.h"

namespace platform::stream {

struct TypeRep {
  std::string package;
  std::string module;
  std::string name;
  std::vector<TypeRep> arguments;

  TypeRep() = default;
  TypeRep(std::string package, std::string module, std::string name, std::vector<TypeRep> arguments = {})
      : package(std::move(package)), module(std::move(module)), name(std::move(name)), arguments(std::move(arguments)) {
  }
  TypeRep(const TypeRep& other);
  TypeRep(TypeRep&&) noexcept = default;
  TypeRep& operator=(const TypeRep& other);
  // Destroys the arguments it held as the destructor does.
  TypeRep& operator=(TypeRep&& other) noexcept = default;
  ~TypeRep() {
    if (!arguments.empty()) destroyArguments(arguments);
  }

  friend bool operator==(const TypeRep& a, const TypeRep& b);

private:
  static void destroyArguments(std::vector<TypeRep>& arguments) noexcept;
};

std::ostream& operator<<(std::ostream& out, const TypeRep& rep);

template <> struct Codec<TypeRep> {
  static constexpr std::size_t minSize = 32;
  // Throws what write throws, std::invalid_argument, before writing anything of `rep`: when its
  // nesting, counted with the `depth` levels being written around it, goes past Reader::maxDepth,
  // or when one of its names is not well-formed UTF-8; the first of those the writer would meet.
  static void checkWritable(const TypeRep& rep, int depth = 0);
  static void write(BufferWriter& w, const TypeRep& rep);
  // Nested arguments are bounded by Reader::maxDepth.
  static TypeRep read(Reader& r);
};

} // namespace platform::stream
