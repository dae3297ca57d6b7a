#pragma once
// Codec records of the syntax-tree types, made from the engine.

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "astcodec/core/engine.h"
#include "platform/stream/messages.h"

namespace astcodec::core {

using platform::bytes::Builder;
using platform::stream::Binary;

// The one-byte encoding of each constructor of a field-less sum, made once on first use and shared
// by every put of that constructor.
template <EnumShape T> Builder precomputedEncoding(const T& value) {
  static const auto encodings = [] {
    std::array<Builder, constructorCount<T>> all;
    for (std::size_t i = 0; i < all.size(); ++i)
      all[i] = Builder([i](BufferWriter& w) { platform::stream::writeTag(w, static_cast<std::uint8_t>(i)); });
    return all;
  }();
  const auto index = static_cast<std::size_t>(value);
  if (index >= encodings.size()) throw std::invalid_argument(std::string(platform::stream::messages::enumOutOfRange));
  return encodings[index];
}

// The record of T over the engine.
template <SyntaxType T> constexpr Binary<T> recordOf() {
  Binary<T> record = platform::stream::binaryOf<T>();
  if constexpr (EnumShape<T>) record.put = &precomputedEncoding<T>;
  return record;
}

// Fields of a binder under a record of its flag type: the flag through that record (its direct
// writer, or its put when a record made elsewhere leaves the direct writer empty), every other
// field as usual.
template <const auto& FlagRecord> struct FlagFields {
  using Flag = typename std::remove_cvref_t<decltype(FlagRecord)>::value_type;
  template <class F> static void write(BufferWriter& w, const F& f) {
    if constexpr (std::is_same_v<F, Flag>)
      platform::stream::writeThrough(FlagRecord, w, f);
    else
      DefaultFields::write(w, f);
  }
  template <class F> static void readInto(Reader& r, F& f) {
    if constexpr (std::is_same_v<F, Flag>)
      f = FlagRecord.get(r);
    else
      DefaultFields::readInto(r, f);
  }
};

template <const auto& FlagRecord> struct BinderCodec {
  using Fields = FlagFields<FlagRecord>;
  using T = platform::syntax::TyVarBndr<typename Fields::Flag>;
  static void write(BufferWriter& w, const T& v) { putShape<Fields>(w, v); }
  static T read(Reader& r) {
    T v;
    readShape<Fields>(r, v);
    return v;
  }
  static void writeList(BufferWriter& w, std::span<const T> values) { putListShape<Fields>(w, values); }
};

// The record of binders over any flag type, from the flag type's record.
template <const auto& FlagRecord> constexpr auto binaryTyVarBndr() {
  using Codec = BinderCodec<FlagRecord>;
  return platform::stream::binaryOf<typename Codec::T, Codec>();
}

} // namespace astcodec::core
