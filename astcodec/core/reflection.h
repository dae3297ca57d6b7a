#pragma once
// How the engine sees a syntax-tree type. Every type is one of three shapes, told apart by what the
// type declares of itself:
//   - a sum: `Variant` (one struct per constructor, in declaration order) held in `value`;
//   - a product (also every constructor struct of a sum): `fields()` ties its fields in order;
//   - an enumeration: an `enum class` with `EnumInfo` giving its constructor count.
// Types whose wire form follows no shape (byte blocks, serialised values) specialise
// `IrregularCodec` instead; the engine then uses that codec whole.

#include <cstddef>

#include "platform/syntax/syntax.h"

namespace astcodec::core {

// Hand-written codec of a whole type: static void write(BufferWriter&, const T&) and
// static void readInto(Reader&, T&). The primary template is left undefined.
template <class T> struct IrregularCodec;

template <class T>
concept Irregular = requires {
  sizeof(IrregularCodec<T>);
};

template <class T>
concept SumShape = !Irregular<T> && platform::syntax::Sum<T>;

template <class T>
concept EnumShape = platform::syntax::Enum<T>;

template <class T>
concept ProductShape = !Irregular<T> && !SumShape<T> && platform::syntax::Product<T>;

// Every type the engine writes and reads itself.
template <class T>
concept SyntaxType = Irregular<T> || SumShape<T> || EnumShape<T> || ProductShape<T>;

template <class T>
inline constexpr std::size_t constructorCount = [] {
  if constexpr (Irregular<T>)
    return std::size_t{1};
  else
    return platform::syntax::constructorCount<T>();
}();

} // namespace astcodec::core
