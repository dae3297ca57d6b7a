#pragma once
// What the writer refuses, found before anything is copied or written: put runs this check first
// (through the framework's checkWritable hook), so that a value without an encoding is refused
// before its builder copies it. The check visits the fields the writer would write, in the same
// order, and throws what the writer would throw for the first of them it cannot write:
//   - a value nested deeper than the reader accepts (sums counted as the writer counts them,
//     with the type representations inside them): std::invalid_argument;
//   - an enumeration value outside its constructors, a character above U+10FFFF, a string or
//     name that is not well-formed UTF-8, an empty non-empty list: std::invalid_argument;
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
#include "platform/base/shared_string.h"
#include "platform/stream/messages.h"
#include "platform/stream/text_codecs.h"

namespace astcodec::core {

template <SyntaxType T> void checkWritable(const T& value);
template <SyntaxType T> void checkWritable(const T& value, int& depth);

// An enumeration's tag: its declaration index, refused past its constructors.
template <EnumShape T> std::size_t checkedTag(T value) {
  const auto tag = static_cast<std::size_t>(value);
  if (tag >= constructorCount<T>) throw std::invalid_argument(std::string(platform::stream::messages::enumOutOfRange));
  return tag;
}

// The check of one field of type F; by default F has nothing the writer refuses.
template <class F> struct FieldCheck {
  static constexpr bool refusesNothing = true;
  static void check(const F&, int&) {}
};

template <SyntaxType T> struct FieldCheck<T> {
  static void check(const T& f, int& depth) { checkWritable(f, depth); }
};

template <SyntaxType T> struct FieldCheck<platform::syntax::Box<T>> {
  static void check(const platform::syntax::Box<T>& f, int& depth) { checkWritable(*f, depth); }
};

template <class F> struct FieldCheck<std::optional<F>> {
  static void check(const std::optional<F>& f, int& depth) {
    if (f) FieldCheck<F>::check(*f, depth);
  }
};

template <class... Fs> void checkEach(int& depth, const Fs&... fs) { (FieldCheck<Fs>::check(fs, depth), ...); }

template <class A, class B> struct FieldCheck<std::pair<A, B>> {
  static void check(const std::pair<A, B>& f, int& depth) { checkEach(depth, f.first, f.second); }
};

template <class... Fs> struct FieldCheck<std::tuple<Fs...>> {
  static void check(const std::tuple<Fs...>& f, int& depth) {
    std::apply([&depth](const auto&... c) { checkEach(depth, c...); }, f);
  }
};

template <class F> struct FieldCheck<std::vector<F>> {
  static void check(const std::vector<F>& f, int& depth) {
    if constexpr (!requires { FieldCheck<F>::refusesNothing; })
      for (const F& e : f) FieldCheck<F>::check(e, depth);
  }
};

// A non-empty list is empty only once moved from; no reader accepts one.
template <class F> void checkNotEmpty(const platform::syntax::NonEmpty<F>& f) {
  if (f.size() == 0) throw std::invalid_argument(std::string(platform::stream::messages::emptyNonEmptyList));
}

template <class F> struct FieldCheck<platform::syntax::NonEmpty<F>> {
  static void check(const platform::syntax::NonEmpty<F>& f, int& depth) {
    checkNotEmpty(f);
    FieldCheck<std::vector<F>>::check(f.items(), depth);
  }
};

// Leaves refuse what the framework's writers of them refuse.
template <> struct FieldCheck<char32_t> {
  static void check(char32_t f, int&) { platform::stream::Codec<char32_t>::checkWritable(f); }
};

template <> struct FieldCheck<std::string> {
  static void check(const std::string& f, int&) { platform::stream::Codec<std::string>::checkText(f); }
};

template <> struct FieldCheck<platform::base::SharedString> {
  static void check(const platform::base::SharedString& f, int&) {
    platform::stream::Codec<std::string>::checkText(f.view());
  }
};

template <> struct FieldCheck<platform::bignum::Rational> {
  // Writing reads the parts, which throw for an undefined quotient.
  static void check(const platform::bignum::Rational& f, int&) {
    if (f.isUndefined()) (void)f.numerator();
  }
};

template <class S> void checkFields(const S& s, int& depth) {
  std::apply([&depth](const auto&... f) { checkEach(depth, f...); }, s.fields());
}

// The constructor a sum holds, one level below it.
template <class T> void checkConstructor(const T& value, int& depth) {
  platform::syntax::visitConstructor<void>(value, [&depth](const auto& c) { checkFields(c, depth); });
}

template <SyntaxType T> void checkWritable(const T& value) {
  int depth = 0;
  checkWritable(value, depth);
}

template <SyntaxType T> void checkWritable(const T& value, int& depth) {
  if constexpr (std::is_same_v<T, platform::syntax::Serialized>) {
    platform::stream::Codec<platform::stream::TypeRep>::checkWritable(std::get<0>(value.fields()), depth);
  } else if constexpr (Irregular<T>) {
    // Byte blocks: every one has an encoding.
  } else if constexpr (EnumShape<T>) {
    (void)checkedTag(value);
  } else if constexpr (SumShape<T>) {
    writeNested(depth, &checkConstructor<T>, value, depth);
  } else {
    checkFields(value, depth);
  }
}

} // namespace astcodec::core
