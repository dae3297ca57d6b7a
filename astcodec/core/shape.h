#pragma once
// How the engine sees a syntax-tree type. Every type is one of three shapes, told apart by what the
// type declares of itself:
//   - a sum: `Variant` (one struct per constructor, in declaration order) held in `value`;
//   - a product (also every constructor struct of a sum): `fields()` ties its fields in order;
//   - an enumeration: an `enum class` with `EnumInfo` giving its constructor count.
// Types whose wire form follows no shape are listed in irregular.h; the engine uses their
// hand-written codec whole.

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "astcodec/core/irregular.h"
#include "platform/syntax/syntax.h"

namespace astcodec::core {

template <class T>
concept Irregular = irregular<T>;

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

// Whether every value of T takes no bytes: a product whose fields all take none, as the unit flag.
template <class T> struct EncodesNothing : std::false_type {};
template <class Fields> struct AllEncodeNothing;
template <class... Fs>
struct AllEncodeNothing<std::tuple<Fs...>> : std::conjunction<EncodesNothing<std::remove_cvref_t<Fs>>...> {};
template <ProductShape T> struct EncodesNothing<T> : AllEncodeNothing<decltype(std::declval<const T&>().fields())> {};

} // namespace astcodec::core
