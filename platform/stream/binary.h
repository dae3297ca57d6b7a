#pragma once
// The codec record: a plain table of operations, slots put, get, putList in that order, then the
// direct writers behind put and putList, then what the records built over it need to know of its
// values: the check that refuses a value before it is copied, and whether no value takes a byte.
// Records are constants over templated functions, so calls through a record known at compile time
// inline.

#include <memory>
#include <vector>

#include "platform/bytes/builder.h"
#include "platform/stream/byte_string_codec.h"
#include "platform/stream/codec.h"
#include "platform/stream/scalar_codecs.h"
#include "platform/stream/structural_codecs.h"
#include "platform/stream/text_codecs.h"
#include "platform/stream/type_rep.h"

namespace platform::stream {

using platform::bytes::Builder;

template <class T> struct Binary {
  using value_type = T;
  Builder (*put)(const T&); // builder of the value (owns a copy)
  T (*get)(Reader&);
  Builder (*putList)(const std::vector<T>&); // builder of the whole list: count, then elements
  void (*write)(BufferWriter&, const T&);    // direct writer behind put
  void (*writeList)(BufferWriter&, const std::vector<T>&);
  // Throws what write would throw for the value, before anything is copied or written; empty
  // when every value has an encoding, or when a record made elsewhere does not say.
  void (*check)(const T&) = nullptr;
  bool writesNothing = false; // no value takes any byte
};

namespace detail {
template <class T, class C> void writeOne(BufferWriter& w, const T& v) { C::write(w, v); }
template <class T, class C> T readOne(Reader& r) { return C::read(r); }
template <class T, class C> void writeVector(BufferWriter& w, const std::vector<T>& v) { ListCodec<T, C>::write(w, v); }
template <class T, class C> void checkOne(const T& v) { C::checkWritable(v); }
// put and putList refuse a value the codec refuses (ChecksWritable) before they copy it into the
// builder, so that a value without an encoding is never copied, whatever its depth. The builder
// holds the one copy: captured as a T of its own, not as a `const T`, it moves into the builder's
// step.
// Their builders write the value as checked, so that the lists inside it are not checked again.
template <class T, class C> Builder putOne(const T& v) {
  if constexpr (ChecksWritable<C, T>) {
    C::checkWritable(v);
    return Builder([copy = T(v)](BufferWriter& w) {
      const CheckedValues checked(w);
      C::write(w, copy);
    });
  } else {
    return Builder([copy = T(v)](BufferWriter& w) { C::write(w, copy); });
  }
}
template <class T, class C> Builder putVector(const std::vector<T>& v) {
  checkListWritable<T, C>(v);
  auto shared = std::make_shared<const std::vector<T>>(v);
  return Builder([shared](BufferWriter& w) { ListCodec<T, C>::writeChecked(w, *shared); });
}
} // namespace detail

// The record over codec C (Codec<T> unless given).
template <class T, class C = Codec<T>> constexpr Binary<T> binaryOf() {
  void (*check)(const T&) = nullptr;
  if constexpr (ChecksWritable<C, T>) check = &detail::checkOne<T, C>;
  return Binary<T>{&detail::putOne<T, C>,
                   &detail::readOne<T, C>,
                   &detail::putVector<T, C>,
                   &detail::writeOne<T, C>,
                   &detail::writeVector<T, C>,
                   check,
                   platform::stream::writesNothing<C>()};
}

// The instances behind binaryOf<T, C>(): `extern` as KIND declares them, empty KIND compiles them,
// so that a library can compile a record's operations once and let every other user call them.
#define PLATFORM_STREAM_RECORD_INSTANCES(KIND, T, C)                                                                   \
  KIND template platform::bytes::Builder platform::stream::detail::putOne<T, C>(const T&);                             \
  KIND template T platform::stream::detail::readOne<T, C>(platform::stream::Reader&);                                  \
  KIND template platform::bytes::Builder platform::stream::detail::putVector<T, C>(const std::vector<T>&);             \
  KIND template void platform::stream::detail::writeOne<T, C>(platform::bytes::BufferWriter&, const T&);               \
  KIND template void platform::stream::detail::writeVector<T, C>(platform::bytes::BufferWriter&, const std::vector<T>&);

namespace detail {
// Whether a record's slot holds an operation. Not constexpr: sanitizer builds cannot compare
// function addresses in constant expressions. Inlined, it folds for records known at compile time.
template <class Slot> bool filled(Slot slot) noexcept { return slot != nullptr; }
} // namespace detail

// Writes a value through a record: its direct writer, or its put's builder when a record made
// elsewhere leaves the direct writer empty.
template <class T> void writeThrough(const Binary<T>& record, BufferWriter& w, const T& value) {
  if (detail::filled(record.write))
    record.write(w, value);
  else
    record.put(value).run(w);
}

namespace detail {
// Whether the record says that it writes no bytes; a record that is not a constant says nothing.
template <const auto& Record> constexpr bool recordWritesNothing() {
  if constexpr (requires { typename std::bool_constant<Record.writesNothing>; })
    return Record.writesNothing;
  else
    return false;
}
} // namespace detail

// A record seen as a codec, so that structural codecs can take records as components: it refuses
// what the record's check refuses and writes nothing when the record writes nothing, so that what
// is built over it (lists, optional values, pairs, tuples) refuses before copying, and refuses the
// lists of byteless values the readers refuse.
template <const auto& Record> struct RecordCodec {
  using T = typename std::remove_cvref_t<decltype(Record)>::value_type;
  static constexpr bool writesNothing = detail::recordWritesNothing<Record>();
  static void checkWritable(const T& v) {
    if (detail::filled(Record.check)) Record.check(v);
  }
  static void write(BufferWriter& w, const T& v) { writeThrough(Record, w, v); }
  static T read(Reader& r) { return Record.get(r); }
  static void writeVector(BufferWriter& w, const std::vector<T>& v) {
    if (detail::filled(Record.writeList))
      Record.writeList(w, v);
    else if (detail::filled(Record.putList))
      Record.putList(v).run(w);
    else
      ListCodec<T, RecordCodec>::writeGeneric(w, v);
  }
};

// Records of the framework's own types.
inline constexpr Binary<std::uint8_t> binaryWord8 = binaryOf<std::uint8_t>();
inline constexpr Binary<std::int64_t> binaryInt = binaryOf<std::int64_t>();
inline constexpr Binary<bool> binaryBool = binaryOf<bool>();
inline constexpr Binary<char32_t> binaryChar = binaryOf<char32_t>();
inline constexpr Binary<std::string> binaryString = binaryOf<std::string>();
inline constexpr Binary<platform::bytes::ByteString> binaryByteString = binaryOf<platform::bytes::ByteString>();
inline constexpr Binary<TypeRep> binaryTypeRep = binaryOf<TypeRep>();

// Record-building functions for parameterised types, over records of static storage:
//   inline constexpr auto binaryInts = binaryList<binaryInt>();
template <const auto& Elem> constexpr auto binaryList() {
  using T = typename RecordCodec<Elem>::T;
  return binaryOf<std::vector<T>, ListCodec<T, RecordCodec<Elem>>>();
}
template <const auto& Elem> constexpr auto binaryMaybe() {
  using T = typename RecordCodec<Elem>::T;
  return binaryOf<std::optional<T>, MaybeCodec<T, RecordCodec<Elem>>>();
}
template <const auto& A, const auto& B> constexpr auto binaryPair() {
  using P = std::pair<typename RecordCodec<A>::T, typename RecordCodec<B>::T>;
  return binaryOf<P, ProductCodec<P, RecordCodec<A>, RecordCodec<B>>>();
}
template <const auto& A, const auto& B, const auto& C> constexpr auto binaryTriple() {
  using P = std::tuple<typename RecordCodec<A>::T, typename RecordCodec<B>::T, typename RecordCodec<C>::T>;
  return binaryOf<P, ProductCodec<P, RecordCodec<A>, RecordCodec<B>, RecordCodec<C>>>();
}

} // namespace platform::stream
