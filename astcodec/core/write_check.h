#pragma once
// What the writer refuses, found before anything is copied or written: put runs this check first
// (through the framework's checkWritable hook), so that a value without an encoding is refused
// before its builder copies it. The check visits the fields the writer would write, in the same
// order, and throws what the writer would throw for the first of them it cannot write:
//   - a value nested deeper than the reader accepts (sums counted as the writer counts them,
//     with the type representations inside them): std::invalid_argument;
//   - an enumeration value outside its constructors, a character above U+10FFFF, an empty
//     non-empty list: std::invalid_argument;
//   - an undefined fraction (a zero-denominator quotient): std::domain_error.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "astcodec/core/irregular.h"
#include "astcodec/core/limits.h"
#include "astcodec/core/shape.h"
#include "platform/stream/messages.h"

namespace astcodec::core {

template <SyntaxType T> void checkWritable(const T& value);

// An enumeration's tag: its declaration index, refused past its constructors.
template <EnumShape T> std::size_t checkedTag(T value) {
  const auto tag = static_cast<std::size_t>(value);
  if (tag >= constructorCount<T>) throw std::invalid_argument(std::string(platform::stream::messages::enumOutOfRange));
  return tag;
}

// The check of one field of type F; by default F has nothing the writer refuses.
template <class F> struct FieldCheck {
  static constexpr bool refusesNothing = true;
  static void check(const F&) {}
};

template <SyntaxType T> struct FieldCheck<T> {
  static void check(const T& f) { checkWritable(f); }
};

template <SyntaxType T> struct FieldCheck<platform::syntax::Box<T>> {
  static void check(const platform::syntax::Box<T>& f) { checkWritable(*f); }
};

template <class F> struct FieldCheck<std::optional<F>> {
  static void check(const std::optional<F>& f) {
    if (f) FieldCheck<F>::check(*f);
  }
};

template <class... Fs> void checkEach(const Fs&... fs) { (FieldCheck<Fs>::check(fs), ...); }

template <class A, class B> struct FieldCheck<std::pair<A, B>> {
  static void check(const std::pair<A, B>& f) { checkEach(f.first, f.second); }
};

template <class... Fs> struct FieldCheck<std::tuple<Fs...>> {
  static void check(const std::tuple<Fs...>& f) {
    std::apply([](const auto&... c) { checkEach(c...); }, f);
  }
};

template <class F> struct FieldCheck<std::vector<F>> {
  static void check(const std::vector<F>& f) {
    if constexpr (!requires { FieldCheck<F>::refusesNothing; })
      for (const F& e : f) FieldCheck<F>::check(e);
  }
};

// A non-empty list is empty only once moved from; no reader accepts one.
template <class F> void checkNotEmpty(const platform::syntax::NonEmpty<F>& f) {
  if (f.size() == 0) throw std::invalid_argument(std::string(platform::stream::messages::emptyNonEmptyList));
}

template <class F> struct FieldCheck<platform::syntax::NonEmpty<F>> {
  static void check(const platform::syntax::NonEmpty<F>& f) {
    checkNotEmpty(f);
    FieldCheck<std::vector<F>>::check(f.items());
  }
};

// The framework's character writer refuses the same, but only once the builder runs.
template <> struct FieldCheck<char32_t> {
  static void check(char32_t f) {
    if (f > 0x10FFFF) throw std::invalid_argument(std::string(platform::stream::messages::invalidCodePoint));
  }
};

template <> struct FieldCheck<platform::bignum::Rational> {
  // Writing reads the parts, which throw for an undefined quotient.
  static void check(const platform::bignum::Rational& f) {
    if (f.isUndefined()) (void)f.numerator();
  }
};

template <class S> void checkFields(const S& s) {
  std::apply([](const auto&... f) { checkEach(f...); }, s.fields());
}

template <SyntaxType T> void checkWritable(const T& value) {
  if constexpr (std::is_same_v<T, platform::syntax::Serialized>) {
    platform::stream::Codec<platform::stream::TypeRep>::checkWritable(std::get<0>(value.fields()));
  } else if constexpr (Irregular<T>) {
    // Byte blocks: every one has an encoding.
  } else if constexpr (EnumShape<T>) {
    (void)checkedTag(value);
  } else if constexpr (SumShape<T>) {
    WriteDepthGuard guard;
    platform::syntax::visitConstructor<void>(value, [](const auto& c) { checkFields(c); });
  } else {
    checkFields(value);
  }
}

} // namespace astcodec::core
