#pragma once
// Codec records of the syntax-tree types, made from the engine.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <variant>
#include <vector>

#include "astcodec/core/engine.h"
#include "astcodec/core/instances.h"

namespace astcodec::core {

using platform::bytes::Builder;
using platform::stream::Binary;

// The one-byte encoding of each constructor of a field-less sum, made once on first use and shared
// by every put of that constructor; built in static storage and never destroyed, so that values
// are written as ever from the destructors of static objects.
template <EnumShape T> Builder precomputedEncoding(const T& value) {
  using Encodings = std::array<Builder, constructorCount<T>>;
  alignas(Encodings) static unsigned char storage[sizeof(Encodings)];
  static const Encodings& encodings = *new (storage) Encodings([] {
    Encodings all;
    for (std::size_t i = 0; i < all.size(); ++i)
      all[i] = Builder([i](BufferWriter& w) { platform::stream::writeTag(w, static_cast<std::uint8_t>(i)); });
    return all;
  }());
  return encodings[checkedTag(value)];
}

// The record of T over the engine.
template <SyntaxType T> constexpr Binary<T> recordOf() {
  Binary<T> record = platform::stream::binaryOf<T>();
  if constexpr (EnumShape<T>) record.put = &precomputedEncoding<T>;
  return record;
}

// A binder whose flag (its second field, in both constructors) goes through the flag type's record:
// its put when a record made elsewhere leaves the direct writer empty. The name and the type keep
// their own writers, whatever the flag type. Written by hand rather than by the engine: the
// engine picks a field's codec by the field's type, so routing a flag of type Name through its
// record would route the binder's own name (also a Name) there too.
template <const auto& FlagRecord> struct BinderCodec {
  using Flag = typename std::remove_cvref_t<decltype(FlagRecord)>::value_type;
  using T = platform::syntax::TyVarBndr<Flag>;
  static void write(BufferWriter& w, const T& v) { writeNested(w.depth(), &writeLevel, w, v); }
  // What write refuses, before put copies the binder: the name's and the type's refusals, and the
  // flag's as its record's check gives them.
  static void checkWritable(const T& v) {
    int depth = 0;
    writeNested(depth, &checkLevel, v, depth);
  }
  static T read(Reader& r) {
    typename Reader::DepthGuard guard(r);
    const std::size_t tag = platform::stream::readTag(r, constructorCount<T>);
    return tag == 0 ? T(readFields<platform::syntax::TyVarBndr_0<Flag>>(r))
                    : T(readFields<platform::syntax::TyVarBndr_1<Flag>>(r));
  }
  // A refused list leaves nothing of it in the writer (writeRefusable).
  static void writeList(BufferWriter& w, std::span<const T> values) {
    platform::stream::writeRefusable(
        w, [values](std::size_t from) { platform::stream::checkListWritable<T, BinderCodec>(values.subspan(from)); },
        [&w, values](auto& tracker) {
          platform::stream::writeCount(w, values.size());
          for (std::size_t i = 0; i < values.size(); ++i) {
            tracker.at(i);
            write(w, values[i]);
          }
        });
  }

private:
  static void writeLevel(BufferWriter& w, const T& v) {
    if (v.value.valueless_by_exception()) [[unlikely]]
      throw std::bad_variant_access(); // before its tag, as a sum of the engine
    platform::stream::writeTag(w, static_cast<std::uint8_t>(v.value.index()));
    std::visit(
        [&w](const auto& c) {
          put(w, c.f0);
          platform::stream::writeThrough(FlagRecord, w, c.f1);
          if constexpr (requires { c.f2; }) put(w, *c.f2);
        },
        v.value);
  }
  static void checkLevel(const T& v, int& depth) {
    std::visit(
        [&depth](const auto& c) {
          core::checkWritable(c.f0, depth);
          if (platform::stream::detail::filled(FlagRecord.check)) FlagRecord.check(c.f1);
          if constexpr (requires { c.f2; }) core::checkWritable(*c.f2, depth);
        },
        v.value);
  }
  template <class C> static C readFields(Reader& r) {
    C c;
    readInto(r, c.f0);
    c.f1 = FlagRecord.get(r);
    if constexpr (requires { c.f2; }) readInto(r, *c.f2);
    return c;
  }
};

// The record of binders over any flag type, from the flag type's record.
template <const auto& FlagRecord> constexpr auto binaryTyVarBndr() {
  using Codec = BinderCodec<FlagRecord>;
  return platform::stream::binaryOf<typename Codec::T, Codec>();
}

} // namespace astcodec::core
