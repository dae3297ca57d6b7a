#pragma once
// cereal's functions for the syntax-tree types, as a cereal user would write them: generic over
// the reflection interface for products and sums, and the leaves written directly, a string as
// its size and bytes, an integer that fits 64 bits as one word.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <cereal/archives/binary.hpp>
#include <cereal/types/optional.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/tuple.hpp>
#include <cereal/types/utility.hpp>
#include <cereal/types/variant.hpp>
#include <cereal/types/vector.hpp>

#include "platform/syntax/syntax.h"

namespace platform::syntax {

template <class Archive, Product T> void serialize(Archive& ar, T& value) {
  std::apply([&ar](auto&... fields) { (ar(fields), ...); }, value.fields());
}
template <class Archive, Sum T> void serialize(Archive& ar, T& value) { ar(value.value); }
template <class Archive, class T> void serialize(Archive& ar, Box<T>& value) { ar(*value); }
template <class Archive> void save(Archive& ar, const Bytes& value) {
  ar(cereal::make_size_tag(static_cast<cereal::size_type>(value.size())));
  ar(cereal::binary_data(value.span().data(), value.size()));
}
template <class Archive> void load(Archive& ar, Bytes& value) {
  cereal::size_type size = 0;
  ar(cereal::make_size_tag(size));
  value = Bytes(platform::bytes::ByteString::create(
      size, [&](platform::bytes::Byte* out) { ar(cereal::binary_data(out, size)); }));
}

} // namespace platform::syntax

namespace platform::base {

template <class Archive, class T> void save(Archive& ar, const NonEmpty<T>& value) { ar(value.items()); }
template <class Archive, class T> void load(Archive& ar, NonEmpty<T>& value) {
  std::vector<T> items;
  ar(items);
  value = NonEmpty<T>::fromVector(std::move(items));
}

template <class Archive> void save(Archive& ar, const SharedString& value) {
  ar(cereal::make_size_tag(static_cast<cereal::size_type>(value.size())));
  ar(cereal::binary_data(value.data(), value.size()));
}
// The bytes go through a buffer on the stack; only a long name takes a temporary.
template <class Archive> void load(Archive& ar, SharedString& value) {
  constexpr std::size_t onStack = 256;
  cereal::size_type size = 0;
  ar(cereal::make_size_tag(size));
  if (size <= onStack) {
    char text[onStack];
    ar(cereal::binary_data(text, static_cast<std::size_t>(size)));
    value = SharedString(std::string_view(text, static_cast<std::size_t>(size)));
  } else {
    std::string text(static_cast<std::size_t>(size), '\0');
    ar(cereal::binary_data(text.data(), text.size()));
    value = SharedString(text);
  }
}

} // namespace platform::base

namespace platform::bignum {

// One word when the value fits 64 bits, else its sign and magnitude.
template <class Archive> void save(Archive& ar, const Integer& value) {
  const bool word = value.fitsInt64();
  ar(word);
  if (word)
    ar(value.toInt64());
  else
    ar(value.sign(), value.magnitudeBytesLE());
}
template <class Archive> void load(Archive& ar, Integer& value) {
  bool word = false;
  ar(word);
  if (word) {
    std::int64_t v = 0;
    ar(v);
    value = Integer(v);
    return;
  }
  int sign = 0;
  std::vector<std::uint8_t> magnitude;
  ar(sign, magnitude);
  value = Integer::fromMagnitudeBytesLE(sign < 0, magnitude);
}
template <class Archive> void save(Archive& ar, const Rational& value) { ar(value.numerator(), value.denominator()); }
template <class Archive> void load(Archive& ar, Rational& value) {
  Integer n, d;
  ar(n, d);
  value = Rational(std::move(n), std::move(d));
}

} // namespace platform::bignum
