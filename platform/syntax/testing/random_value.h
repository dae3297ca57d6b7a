#pragma once
// Random syntax-tree values of bounded depth, for round-trip tests of codecs.
//
// One generic generator over the reflection interface: sums pick a constructor, products fill
// their fields in declaration order, field-less sums pick an enumerator, containers get a few
// elements. Only the types with an invariant or a foreign representation have code of their own
// (Bytes, NonEmpty, the scalar leaves); any other leaf type can be taught through RandomLeaf<T>.
//
// Depth: a product (or constructor) is one level above its deepest field, a field-less sum is one
// level, a sum is as deep as its constructor; boxes, options, lists and tuples add no level;
// scalar leaves are level 0. Every value generated with a depth bound d has valueDepth <= d,
// unless the type cannot be that shallow: then its minimumDepth is used instead.
//
// Two profiles: edge cases (the default) favour boundary values, multi-byte and lone-surrogate
// characters and huge Integers, for codec tests; typical values look like source programs (short
// lower-case identifiers, small numbers, somewhat longer lists), for benchmarks.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/syntax/syntax.h"
#include "platform/syntax/type_traits.h"

namespace platform::syntax::testing {

enum class RandomProfile { edgeCases, typical };

struct RandomOptions {
  std::size_t maxListLength = 3; // lists and non-empty lists get at most this many elements
  bool surrogates = true;        // lone surrogate code points in Char and String values
  bool zeroDenominators = false; // Rationals with a zero denominator
  // Rationals in lowest terms with a positive denominator (a zero denominator, when asked for,
  // stays as it is: such a ratio has no lowest terms).
  bool reducedFractions = false;
  RandomProfile profile = RandomProfile::edgeCases;

  // Values like those of real programs, for benchmarks: typical leaves, lists of up to four
  // elements, fractions in lowest terms.
  static RandomOptions typical() {
    RandomOptions o;
    o.maxListLength = 4;
    o.surrogates = false;
    o.reducedFractions = true;
    o.profile = RandomProfile::typical;
    return o;
  }
};

// A small deterministic source (splitmix64): the same seed gives the same values everywhere.
class RandomSource {
public:
  explicit RandomSource(std::uint64_t seed) noexcept : state_(seed) {}
  std::uint64_t next() noexcept {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n); n > 0.
  std::uint64_t below(std::uint64_t n) noexcept { return next() % n; }
  bool percent(unsigned p) noexcept { return below(100) < p; }

private:
  std::uint64_t state_;
};

class RandomValueGenerator;

// Specialise with `static T make(RandomValueGenerator&)` for a leaf type the generator does not know.
template <class T> struct RandomLeaf;

namespace detail {

inline constexpr int kUnbounded = 1 << 20;

// The least depth any value of a type can have. Cycles through direct (boxed) fields are cut
// by treating a type under computation as unreachable; lists and options can always be empty.
class MinimumDepth {
public:
  template <class T> int of() { return probe<T>().depth; }

private:
  static constexpr std::size_t kClean = SIZE_MAX;
  struct Probe {
    int depth;
    std::size_t dependsOn; // lowest position on the stack this result relied on, or kClean
  };
  static Probe worst(Probe a, Probe b) { return {std::max(a.depth, b.depth), std::min(a.dependsOn, b.dependsOn)}; }
  static Probe shallower(Probe a, Probe b) { return {std::min(a.depth, b.depth), std::min(a.dependsOn, b.dependsOn)}; }

  // The probe of one type; defined out of the class, where it would be inline (see minimumDepth below).
  template <class T> Probe probe();

  template <class Tuple> Probe probeAll() {
    return probeEach<Tuple>(std::make_index_sequence<std::tuple_size_v<Tuple>>());
  }
  template <class Tuple, std::size_t... I> Probe probeEach(std::index_sequence<I...>) {
    Probe r{0, kClean};
    ((r = worst(r, probe<std::tuple_element_t<I, Tuple>>())), ...);
    return r;
  }

  // The shallowest constructor of a sum.
  template <class Variant, std::size_t... I> Probe probeShallowest(std::index_sequence<I...>) {
    Probe best{kUnbounded, kClean};
    ((best = shallower(best, probe<std::variant_alternative_t<I, Variant>>())), ...);
    return best;
  }

  template <class T> Probe probeNamed() {
    const std::type_index key(typeid(T));
    if (const std::optional<Probe> known = lookUp(key)) return *known;
    const std::size_t position = enter(key);
    Probe r{};
    if constexpr (Sum<T>) {
      r = probeShallowest<typename T::Variant>(std::make_index_sequence<std::variant_size_v<typename T::Variant>>());
    } else {
      r = probeAll<syntax::detail::FieldTypes<T>>();
      r.depth = std::min(kUnbounded, r.depth + 1);
    }
    return leave(key, position, r);
  }

  // The bookkeeping of probeNamed: the same for every type, so kept out of its instances.
  std::optional<Probe> lookUp(std::type_index key) const {
    for (const auto& [type, depth] : done_) {
      if (type == key) return Probe{depth, kClean};
    }
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      if (stack_[i] == key) return Probe{kUnbounded, i};
    }
    return std::nullopt;
  }
  std::size_t enter(std::type_index key) {
    stack_.push_back(key);
    return stack_.size() - 1;
  }
  Probe leave(std::type_index key, std::size_t position, Probe r) {
    stack_.pop_back();
    // A result that relied on an enclosing type still under computation may be too large; only
    // results that did not are final.
    if (r.dependsOn >= position) {
      done_.emplace_back(key, r.depth);
      r.dependsOn = kClean;
    }
    return r;
  }

  std::vector<std::pair<std::type_index, int>> done_;
  std::vector<std::type_index> stack_;
};

template <class T> MinimumDepth::Probe MinimumDepth::probe() {
  using syntax::detail::IsBox, syntax::detail::IsNonEmpty, syntax::detail::IsVector, syntax::detail::IsOptional,
      syntax::detail::IsTuple;
  if constexpr (Sum<T> || Product<T>) {
    return probeNamed<T>();
  } else if constexpr (Enum<T>) {
    return {1, kClean};
  } else if constexpr (IsBox<T>::value || IsNonEmpty<T>::value) {
    return probe<typename T::value_type>();
  } else if constexpr (IsVector<T>::value || IsOptional<T>::value) {
    return {0, kClean};
  } else if constexpr (IsTuple<T>::value) {
    return probeAll<T>();
  } else {
    return {0, kClean};
  }
}

} // namespace detail

// minimumDepth, valueDepth, RandomValueGenerator::make and MinimumDepth::probe are not inline:
// an `extern template` declaration of them (random_value_instances.h) keeps a translation unit
// from compiling them again, even where the optimiser would inline them.

// The least depth a value of T can have (a constant, computed once per type).
template <class T> int minimumDepth() {
  static const int depth = detail::MinimumDepth{}.of<T>();
  return depth;
}

// The depth of a value, by the measure above.
template <class T> int valueDepth(const T& v) {
  using detail::kUnbounded;
  if constexpr (Sum<T>) {
    return visitConstructor<int>(v, [](const auto& alt) { return valueDepth(alt); });
  } else if constexpr (Product<T>) {
    return 1 + std::apply([](const auto&... f) { return std::max({0, valueDepth(f)...}); }, v.fields());
  } else if constexpr (Enum<T>) {
    return 1;
  } else if constexpr (syntax::detail::IsBox<T>::value) {
    return valueDepth(*v);
  } else if constexpr (syntax::detail::IsOptional<T>::value) {
    return v ? valueDepth(*v) : 0;
  } else if constexpr (syntax::detail::IsVector<T>::value || syntax::detail::IsNonEmpty<T>::value) {
    int d = 0;
    for (const auto& item : v) d = std::max(d, valueDepth(item));
    return d;
  } else if constexpr (syntax::detail::IsTuple<T>::value) {
    return std::apply([](const auto&... f) { return std::max({0, valueDepth(f)...}); }, v);
  } else {
    return 0;
  }
}

class RandomValueGenerator {
public:
  RandomValueGenerator(std::uint64_t seed, int maxDepth, RandomOptions options = {})
      : source_(seed), maxDepth_(maxDepth), options_(options) {}

  // The next value of T; the sequence of values is fixed by the seed.
  template <class T> T next() { return make<T>(std::max(maxDepth_, minimumDepth<T>())); }

  RandomSource& source() noexcept { return source_; }
  const RandomOptions& options() const noexcept { return options_; }

  // A value of T whose depth is at most `budget` (which must be at least minimumDepth<T>()).
  template <class T> T make(int budget);

  bool typical() const noexcept { return options_.profile == RandomProfile::typical; }

  Int makeInt() {
    if (typical()) return static_cast<Int>(source_.below(100));
    static constexpr Int edges[] = {0, -1, 1, INT32_MIN, INT32_MAX, INT64_MIN, INT64_MAX};
    switch (source_.below(4)) {
    case 0: return edges[source_.below(std::size(edges))];
    case 1: return static_cast<Int>(source_.next());
    default: return static_cast<Int>(source_.below(2001)) - 1000;
    }
  }

  Char makeChar() {
    if (typical()) return static_cast<Char>(U'a' + source_.below(26));
    static constexpr Char edges[] = {0, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
    switch (source_.below(10)) {
    case 0: return edges[source_.below(std::size(edges))];
    case 1: return static_cast<Char>(0x80 + source_.below(0x800 - 0x80));
    case 2: return static_cast<Char>(0x800 + source_.below(0xD800 - 0x800));
    case 3: return options_.surrogates ? static_cast<Char>(0xD800 + source_.below(0x800)) : U'\uE000';
    case 4: return static_cast<Char>(0x10000 + source_.below(0x110000 - 0x10000));
    default: return static_cast<Char>(0x20 + source_.below(0x7F - 0x20));
    }
  }

  // UTF-8 text of up to 5 characters; surrogates take their three-byte form. Typical text is an
  // identifier of 1 to 10 lower-case letters.
  String makeString() {
    if (typical()) {
      String s(1 + source_.below(10), 'a');
      for (char& c : s) c = static_cast<char>('a' + source_.below(26));
      return s;
    }
    String s;
    const std::size_t n = source_.below(6);
    for (std::size_t i = 0; i < n; ++i) appendUtf8(s, makeChar());
    return s;
  }

  Integer makeInteger() {
    if (typical()) return Integer(static_cast<std::int64_t>(source_.below(1000)));
    switch (source_.below(4)) {
    case 0: {
      static const Integer edges[] = {Integer(0),
                                      Integer(1),
                                      Integer(-1),
                                      Integer(INT32_MAX),
                                      Integer(INT32_MIN),
                                      Integer(INT32_MAX) + 1,
                                      Integer(INT32_MIN) - 1,
                                      Integer(INT64_MIN),
                                      Integer(UINT64_MAX),
                                      Integer(1) << 64};
      return edges[source_.below(std::size(edges))];
    }
    case 1: {
      std::vector<std::uint8_t> magnitude(1 + source_.below(40));
      for (auto& b : magnitude) b = static_cast<std::uint8_t>(source_.below(256));
      return Integer::fromMagnitudeBytesLE(source_.below(2) == 1, magnitude);
    }
    default: return Integer(static_cast<std::int32_t>(source_.next()));
    }
  }

  Rational makeRational() {
    Integer numerator = makeInteger();
    Integer denominator = makeInteger();
    if (options_.zeroDenominators && source_.percent(20)) return Rational(std::move(numerator), Integer(0));
    if (denominator.isZero()) denominator = Integer(1);
    Rational r(std::move(numerator), std::move(denominator));
    return options_.reducedFractions ? r.reduced() : r;
  }

  // A window somewhere inside a small random storage block.
  Bytes makeBytes() {
    const std::size_t storageSize = source_.below(17);
    auto storage = platform::bytes::ByteString::create(storageSize, [&](std::uint8_t* out) {
      for (std::size_t i = 0; i < storageSize; ++i) out[i] = static_cast<std::uint8_t>(source_.below(256));
    });
    const std::size_t offset = source_.below(storageSize + 1);
    const std::size_t size = source_.below(storageSize - offset + 1);
    return Bytes(std::move(storage), offset, size);
  }

private:
  template <class T, std::size_t... I> T makeSum(int budget, std::index_sequence<I...>) {
    static const std::array<int, sizeof...(I)> depths = {
        minimumDepth<std::variant_alternative_t<I, typename T::Variant>>()...};
    // The shallowest constructor always fits (budget >= minimumDepth<T>()); choose uniformly
    // among all that fit.
    std::size_t shallowest = 0;
    std::size_t candidates = 0;
    for (std::size_t i = 0; i < depths.size(); ++i) {
      candidates += (depths[i] <= budget);
      if (depths[i] < depths[shallowest]) shallowest = i;
    }
    std::size_t index = shallowest;
    if (candidates > 0) {
      std::size_t pick = source_.below(candidates);
      for (std::size_t i = 0; i < depths.size(); ++i) {
        if (depths[i] <= budget && pick-- == 0) {
          index = i;
          break;
        }
      }
    }
    using Maker = T (*)(RandomValueGenerator&, int);
    static constexpr Maker makers[] = {&RandomValueGenerator::makeAlternative<T, I>...};
    return makers[index](*this, budget);
  }

  template <class T, std::size_t I> static T makeAlternative(RandomValueGenerator& g, int budget) {
    return T(g.make<std::variant_alternative_t<I, typename T::Variant>>(budget));
  }

  static void appendUtf8(String& s, Char c) {
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (c >> 18));
      s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  RandomSource source_;
  int maxDepth_;
  RandomOptions options_;
};

// Type representations: a constructor's three names and at most two levels of arguments.
template <> struct RandomLeaf<platform::stream::TypeRep> {
  static platform::stream::TypeRep make(RandomValueGenerator& g, int levels = 2) {
    platform::stream::TypeRep rep{g.makeString(), g.makeString(), g.makeString(), {}};
    if (levels > 0) {
      const std::size_t n = g.source().below(3);
      for (std::size_t i = 0; i < n; ++i) rep.arguments.push_back(make(g, levels - 1));
    }
    return rep;
  }
};

// Defined out of the class, where it would be inline (see minimumDepth above).
template <class T> T RandomValueGenerator::make(int budget) {
  using syntax::detail::IsBox, syntax::detail::IsNonEmpty, syntax::detail::IsVector, syntax::detail::IsOptional,
      syntax::detail::IsTuple;
  if constexpr (Sum<T>) {
    return makeSum<T>(budget, std::make_index_sequence<std::variant_size_v<typename T::Variant>>());
  } else if constexpr (Product<T> && std::is_aggregate_v<T>) {
    // Built in place, fields in declaration order (braces: left to right).
    using Fields = syntax::detail::FieldTypes<T>;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return T{make<std::tuple_element_t<I, Fields>>(budget - 1)...};
    }
    (std::make_index_sequence<std::tuple_size_v<Fields>>());
  } else if constexpr (Product<T>) {
    T v;
    std::apply([&](auto&... f) { ((f = make<std::remove_cvref_t<decltype(f)>>(budget - 1)), ...); }, v.fields());
    return v;
  } else if constexpr (Enum<T>) {
    return static_cast<T>(source_.below(EnumInfo<T>::count));
  } else if constexpr (IsBox<T>::value) {
    return T(make<typename T::value_type>(budget));
  } else if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    T v;
    if (minimumDepth<E>() <= budget) {
      const std::size_t n = source_.below(options_.maxListLength + 1);
      v.reserve(n);
      for (std::size_t i = 0; i < n; ++i) v.push_back(make<E>(budget));
    }
    return v;
  } else if constexpr (IsNonEmpty<T>::value) {
    using E = typename T::value_type;
    E head = make<E>(budget);
    std::vector<E> tail;
    const std::size_t n = source_.below(std::max<std::size_t>(options_.maxListLength, 1));
    for (std::size_t i = 0; i < n; ++i) tail.push_back(make<E>(budget));
    return T(std::move(head), std::move(tail));
  } else if constexpr (IsOptional<T>::value) {
    using E = typename T::value_type;
    if (minimumDepth<E>() > budget || !source_.percent(60)) return std::nullopt;
    return make<E>(budget);
  } else if constexpr (IsTuple<T>::value) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return T{make<std::tuple_element_t<I, T>>(budget)...}; // braces: left to right
    }
    (std::make_index_sequence<std::tuple_size_v<T>>());
  } else if constexpr (std::is_same_v<T, bool>) {
    return source_.below(2) == 1;
  } else if constexpr (std::is_same_v<T, Word8>) {
    return static_cast<Word8>(source_.below(256));
  } else if constexpr (std::is_same_v<T, Int>) {
    return makeInt();
  } else if constexpr (std::is_same_v<T, Char>) {
    return makeChar();
  } else if constexpr (std::is_same_v<T, String>) {
    return makeString();
  } else if constexpr (std::is_same_v<T, SharedString>) {
    return SharedString(makeString());
  } else if constexpr (std::is_same_v<T, Integer>) {
    return makeInteger();
  } else if constexpr (std::is_same_v<T, Rational>) {
    return makeRational();
  } else if constexpr (std::is_same_v<T, Bytes>) {
    return makeBytes();
  } else {
    return RandomLeaf<T>::make(*this);
  }
}

// One value of T from a fresh generator.
template <class T> T randomValue(std::uint64_t seed, int maxDepth, RandomOptions options = {}) {
  return RandomValueGenerator(seed, maxDepth, options).next<T>();
}

} // namespace platform::syntax::testing
