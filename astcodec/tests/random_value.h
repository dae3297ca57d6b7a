/*
 * Builds pseudo-random test values from one seeded engine. make wraps the wanted type in an empty
 * tag, and overload resolution sends boxes, containers, pairs and tuples to their own makeOf,
 * while other types reach a general one that branches on their shape at compile time. Composite
 * types call make again for their parts, mostly with one level less, so the recursion follows the
 * structure of the type. Every draw advances the shared engine, so a value depends on the seed and
 * on all earlier draws.
 */
#pragma once
// Random values of every syntax-tree type, generically over the reflection interface: one
// generator for all types. Depth bounds nesting: below it lists and optional values are empty and
// sums pick constructors without boxed fields, so every value is finite and small.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "astcodec/core/reflection.h"
#include "platform/stream/type_rep.h"

namespace astcodec::testing {

template <class T> struct IsBoxed : std::false_type {};
template <class T> struct IsBoxed<platform::syntax::Box<T>> : std::true_type {};

template <class Tie> struct AnyBoxed;
// Sees only direct fields: a Box inside a vector or optional does not count. The trailing false
// makes an alternative without fields count as unboxed.
template <class... Fs> struct AnyBoxed<std::tuple<Fs...>>
    : std::bool_constant<(IsBoxed<std::remove_cvref_t<Fs>>::value || ... || false)> {};

template <class Alt> constexpr bool hasBoxedField() {
  return AnyBoxed<decltype(std::declval<const Alt&>().fields())>::value;
}

class RandomValues {
public:
  explicit RandomValues(std::uint64_t seed) : rng_(seed) {}

  template <class T> T make(int depth);

  // Uniform over 0 to n - 1. n must be at least 1, because 0 - 1 wraps to the largest size_t.
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

private:
  template <class T> struct Tag {};

  std::string string() {
    static const char* pieces[] = {"a", "Z", "_", "'", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9d\x84\x9e", "\x00"};
    std::string s;
    for (std::size_t n = below(5); n > 0; --n) {
      const std::size_t i = below(std::size(pieces));
      // The last piece is a lone NUL, which += would read as an empty C string, so it is pushed as
      // a character.
      if (i + 1 == std::size(pieces)) s.push_back('\0');
      else s += pieces[i];
    }
    return s;
  }
  platform::bignum::Integer integer() {
    using platform::bignum::Integer;
    switch (below(6)) {
    case 0: return Integer(static_cast<std::int32_t>(rng_()));
    // Gives 2147483647, 2147483648 or 2147483649, on both sides of the int32 maximum; the next
    // case does the same at the minimum.
    case 1: return Integer(std::int64_t{2147483647} + static_cast<std::int64_t>(below(3)));
    case 2: return Integer(std::int64_t{-2147483648} - static_cast<std::int64_t>(below(3)));
    case 3: return Integer(static_cast<std::int64_t>(rng_()));
    case 4: return -(Integer(rng_()) << (64 + below(70)));
    default: return Integer(static_cast<std::int64_t>(below(10)));
    }
  }

  template <class T> T makeOf(Tag<T>, int depth) {
    using namespace platform::syntax;
    if constexpr (core::EnumShape<T>) {
      return static_cast<T>(below(core::constructorCount<T>));
    } else if constexpr (core::SumShape<T>) {
      return makeSum<T>(depth, std::make_index_sequence<std::variant_size_v<typename T::Variant>>{});
    } else if constexpr (core::ProductShape<T>) {
      T v;
      // fields() must yield references into v for these assignments to reach it. The comma fold
      // fills the fields left to right, which keeps the order of draws fixed.
      std::apply([&](auto&... f) { ((f = make<std::remove_cvref_t<decltype(f)>>(depth - 1)), ...); }, v.fields());
      return v;
    } else if constexpr (std::is_same_v<T, std::string>) {
      return string();
    } else if constexpr (std::is_same_v<T, char32_t>) {
      static const char32_t chars[] = {0, U'A', 0x7F, 0x80, 0x7FF, 0x800, 0xD800, 0xDFFF, 0xFFFF, 0x10000, 0x10FFFF};
      return below(3) == 0 ? static_cast<char32_t>(below(0x110000)) : chars[below(std::size(chars))];
    } else if constexpr (std::is_same_v<T, bool>) {
      return below(2) == 1;
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
      return static_cast<std::uint8_t>(rng_());
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      static const std::int64_t ints[] = {0, 1, -1, INT64_MIN, INT64_MAX, 2147483648};
      return below(2) == 0 ? ints[below(std::size(ints))] : static_cast<std::int64_t>(rng_());
    } else if constexpr (std::is_same_v<T, platform::bignum::Integer>) {
      return integer();
    } else if constexpr (std::is_same_v<T, platform::bignum::Rational>) {
      platform::bignum::Integer den = integer();
      if (den.isZero()) den = 7;
      return platform::bignum::Rational(integer(), den).reduced();
    } else if constexpr (std::is_same_v<T, Bytes>) {
      std::vector<std::uint8_t> storage(below(8));
      for (auto& b : storage) b = static_cast<std::uint8_t>(rng_());
      const std::size_t offset = below(storage.size() + 1);
      // The slice may be empty but stays inside the storage: with 5 bytes and offset 3, the length
      // is 0 to 2. The + 1 also keeps both bounds positive for empty storage.
      return Bytes(platform::bytes::ByteString(storage), offset, below(storage.size() - offset + 1));
    } else if constexpr (std::is_same_v<T, platform::stream::TypeRep>) {
      platform::stream::TypeRep rep{string(), string(), string(), {}};
      if (depth > 0 && below(2) == 0) rep.arguments.push_back(make<platform::stream::TypeRep>(depth - 1));
      return rep;
    } else {
      // The condition depends on T, so it fires only when a type matching no branch is
      // instantiated.
      static_assert(sizeof(T) == 0, "no generator for this field type");
    }
  }

  template <class T> platform::syntax::Box<T> makeOf(Tag<platform::syntax::Box<T>>, int depth) {
    // A box passes depth on unchanged; the sum or product around it has already spent a level.
    return platform::syntax::Box<T>(make<T>(depth));
  }
  template <class T> std::vector<T> makeOf(Tag<std::vector<T>>, int depth) {
    std::vector<T> v;
    if (depth > 0)
      for (std::size_t n = below(3); n > 0; --n) v.push_back(make<T>(depth - 1));
    return v;
  }
  template <class T> std::optional<T> makeOf(Tag<std::optional<T>>, int depth) {
    if (depth <= 0 || below(2) == 0) return std::nullopt;
    return make<T>(depth - 1);
  }
  template <class T> platform::syntax::NonEmpty<T> makeOf(Tag<platform::syntax::NonEmpty<T>>, int depth) {
    // The first element is made even at depth 0, so depth can turn negative, which is why the
    // other tests compare with <= 0 or > 0.
    std::vector<T> v{make<T>(depth - 1)};
    if (depth > 0 && below(2) == 0) v.push_back(make<T>(depth - 1));
    return platform::syntax::NonEmpty<T>::fromVector(std::move(v));
  }
  template <class A, class B> std::pair<A, B> makeOf(Tag<std::pair<A, B>>, int depth) {
    A a = make<A>(depth);
    return {std::move(a), make<B>(depth)};
  }
  template <class... Ts> std::tuple<Ts...> makeOf(Tag<std::tuple<Ts...>>, int depth) {
    // Braces evaluate the elements left to right; parentheses would leave the order of draws
    // unspecified.
    return std::tuple<Ts...>{make<Ts>(depth)...};
  }

  template <class T, std::size_t... I> T makeSum(int depth, std::index_sequence<I...>) {
    using Variant = typename T::Variant;
    // One flag per alternative. With flags true, false, true at depth 0, choices holds 0 and 2,
    // and a draw of 1 picks alternative 2.
    constexpr bool shallow[] = {!hasBoxedField<std::variant_alternative_t<I, Variant>>()...};
    std::vector<std::size_t> choices;
    for (std::size_t i = 0; i < sizeof...(I); ++i)
      if (depth > 0 || shallow[i]) choices.push_back(i);
    // When every alternative has a boxed field, the first one is taken, so below is never called
    // with 0.
    if (choices.empty()) choices.push_back(0);
    const std::size_t pick = choices[below(choices.size())];
    T out;
    ((pick == I ? (void)(out.value = Variant(std::in_place_index<I>, make<std::variant_alternative_t<I, Variant>>(depth - 1)))
                : (void)0),
     ...);
    return out;
  }

  std::mt19937_64 rng_;
};

template <class T> T RandomValues::make(int depth) { return makeOf(Tag<T>{}, depth); }

} // namespace astcodec::testing
