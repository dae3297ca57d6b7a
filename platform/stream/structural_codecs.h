#pragma once
// Codecs built from component codecs: lists (8-byte big-endian count, then the elements), Maybe
// (byte 0, or byte 1 then the value), pairs and tuples (components in order). Each is a template
// over the codecs of its components, so the same code serves Codec<std::vector<T>> and the lists
// of any record.

#include <iterator>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/bytes/builder.h"
#include "platform/stream/codec.h"
#include "platform/stream/tag.h"

namespace platform::stream {

// A fixed-width codec seen as a builder primitive, for the builder's bulk writer.
template <class T, class C> struct FixedWidthPrim {
  using value_type = T;
  static constexpr std::size_t width = C::fixedWidth;
  static void write(const T& v, Byte* out) noexcept { C::encodeFixed(v, out); }
  // clang-format off
  static void writeRun(const T* values, std::size_t n, Byte* out) noexcept
    requires requires { C::writeRun(values, n, out); }
  {
    C::writeRun(values, n, out);
  }
  // clang-format on
};

// A forward iterator decoding consecutive fixed-width values, so that a vector can construct a run
// of elements from the bytes in place.
template <class T, class C> struct FixedWidthDecoding {
  using iterator_category = std::forward_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = T;
  const Byte* at = nullptr;
  T operator*() const noexcept { return C::decodeFixed(at); }
  FixedWidthDecoding& operator++() noexcept {
    at += C::fixedWidth;
    return *this;
  }
  FixedWidthDecoding operator++(int) noexcept {
    FixedWidthDecoding before = *this;
    at += C::fixedWidth;
    return before;
  }
  friend bool operator==(FixedWidthDecoding, FixedWidthDecoding) = default;
  friend difference_type operator-(FixedWidthDecoding a, FixedWidthDecoding b) noexcept {
    return (a.at - b.at) / static_cast<difference_type>(C::fixedWidth);
  }
};

// Throws what writing the list `values` (count, then elements) through the element codec C would
// throw, in the order the writer meets it, before anything is copied or written.
template <class T, class C, class Values> void checkListWritable(const Values& values) {
  if constexpr (writesNothing<C>()) checkBytelessCount(values.size());
  if constexpr (ChecksWritable<C, T>)
    for (const T& v : values) C::checkWritable(v);
}

// The same check as the list's writer makes it, inside `depth` levels of nesting (a writer's
// depth()): each element checked at that depth where C checks values inside levels around them.
template <class T, class C, class Values> void checkListWritableAt(const Values& values, int depth) {
  if constexpr (requires(const T& v) { C::checkWritable(v, depth); }) {
    if constexpr (writesNothing<C>()) checkBytelessCount(values.size());
    for (const T& v : values) C::checkWritable(v, depth);
  } else {
    checkListWritable<T, C>(values);
  }
}

// Writes a whole list (count, then elements) through the element codec C, telling `tracker` which
// element its loop writes (RefusableList).
template <class T, class C, class Tracker = UntrackedList>
void writeListOf(BufferWriter& w, std::span<const T> values, Tracker&& tracker = {}) {
  if constexpr (writesNothing<C>()) checkBytelessCount(values.size());
  if constexpr (HasWriteList<C, T>) {
    C::writeList(w, values);
  } else if constexpr (FixedWidthCodec<C, T>) {
    writeCount(w, values.size());
    platform::bytes::writePrimitives(w, FixedWidthPrim<T, C>{}, values);
  } else {
    writeCount(w, values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      tracker.at(i);
      C::write(w, values[i]);
    }
  }
}

// Reads a whole list through `readOne`; values take at least `minSize` bytes (0 when they may take none).
template <class T, std::size_t minSize, class ReadOne> std::vector<T> readListWith(Reader& r, ReadOne&& readOne) {
  const std::uint64_t count = readCount(r);
  std::vector<T> out;
  readElementsInto<minSize>(r, count, out, [&] { out.push_back(readOne(r)); });
  return out;
}

template <class T, class C> std::vector<T> readListOf(Reader& r) {
  if constexpr (FixedWidthCodec<C, T>) {
    constexpr std::size_t width = C::fixedWidth;
    static_assert(width > 0, "a fixed-width value takes at least one byte");
    const std::uint64_t count = readCount(r);
    std::uint64_t left = count;
    std::vector<T> out;
    const Reader::Reservation reservation(r, count, width, sizeof(T));
    out.reserve(reservation.elements());
    while (left != 0) {
      const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(left, r.available() / width));
      if (run == 0) {
        roomForOneMore(out, count);
        out.push_back(C::read(r)); // joins across the chunk break, or fails at end of input
        --left;
        continue;
      }
      roomForMore(out, run, count);
      // Constructs the elements straight from the bytes: no zero-fill, one pass.
      const Byte* in = r.current();
      out.insert(out.end(), FixedWidthDecoding<T, C>{in}, FixedWidthDecoding<T, C>{in + run * width});
      r.skip(run * width);
      left -= run;
    }
    return out;
  } else {
    return readListWith<T, minEncodedSize<C>()>(r, [](Reader& rr) { return C::read(rr); });
  }
}

// Whether codec C writes a whole vector its own way (writeVector: a record seen as a codec).
template <class C, class T>
concept HasWriteVector = requires(BufferWriter& w, const std::vector<T>& values) {
  C::writeVector(w, values);
};

// A list through the element codec C. A codec that can write a vector its own way (a record
// adapter) provides writeVector.
template <class T, class C> struct ListCodec {
  static constexpr std::size_t minSize = 8;
  static void checkWritable(const std::vector<T>& values) requires(ChecksWritable<C, T> || writesNothing<C>()) {
    checkListWritable<T, C>(values);
  }
  // Refuses a list before its count (writeRefusable), unless the element codec's own writer of a
  // whole list writes it and refuses it so itself.
  static void write(BufferWriter& w, const std::vector<T>& values) {
    if constexpr (ChecksWritable<C, T> && !writesByOwnListWriter)
      writeRefusable(
          w,
          [&values, depth = w.depth()](std::size_t from) {
            checkListWritableAt<T, C>(std::span<const T>(values).subspan(from), depth);
          },
          [&w, &values](auto& tracker) { writeTracked(w, values, tracker); });
    else
      writeChecked(w, values);
  }
  // The list, its elements checked already (or checked by the element codec's writeList).
  static void writeChecked(BufferWriter& w, const std::vector<T>& values) {
    UntrackedList untracked;
    writeTracked(w, values, untracked);
  }
  // Whether the list is written by the element codec's writeList, which refuses it before its count.
  static constexpr bool writesByOwnListWriter = HasWriteList<C, T> && !HasWriteVector<C, T> && !std::is_same_v<T, bool>;
  // The list through the element codec's own writers, ignoring any writeVector.
  template <class Tracker = UntrackedList>
  static void writeGeneric(BufferWriter& w, const std::vector<T>& values, Tracker&& tracker = {}) {
    if constexpr (std::is_same_v<T, bool>) {
      writeCount(w, values.size());
      for (bool v : values) C::write(w, v);
    } else {
      writeListOf<T, C>(w, std::span<const T>(values), tracker);
    }
  }
  // The list, telling `tracker` which element is being written (RefusableList); a codec's
  // writeVector writes its own loop, guarded then from the list's first element.
  template <class Tracker> static void writeTracked(BufferWriter& w, const std::vector<T>& values, Tracker& tracker) {
    if constexpr (HasWriteVector<C, T>)
      C::writeVector(w, values);
    else
      writeGeneric(w, values, tracker);
  }
  static std::vector<T> read(Reader& r) {
    if constexpr (std::is_same_v<T, bool>) {
      return readListWith<T, 1>(r, [](Reader& rr) { return C::read(rr); });
    } else {
      return readListOf<T, C>(r);
    }
  }
};

template <class T, class C> struct MaybeCodec {
  static constexpr std::size_t minSize = 1;
  static void checkWritable(const std::optional<T>& v) requires ChecksWritable<C, T> {
    if (v) C::checkWritable(*v);
  }
  static void write(BufferWriter& w, const std::optional<T>& v) {
    if (!v) {
      writeTag(w, 0);
    } else {
      writeTag(w, 1);
      C::write(w, *v);
    }
  }
  static std::optional<T> read(Reader& r) {
    if (readTag(r, 2) == 0) return std::nullopt;
    return std::optional<T>(C::read(r));
  }
};

// Components in order, each through its own codec; Cs are the component codecs.
template <class Tuple, class... Cs> struct ProductCodec {
private:
  static constexpr bool anyComponentChecks = []<std::size_t... I>(std::index_sequence<I...>) {
    return (ChecksWritable<Cs, std::tuple_element_t<I, Tuple>> || ...);
  }
  (std::index_sequence_for<Cs...>{});

public:
  static constexpr std::size_t minSize = (minEncodedSize<Cs>() + ... + 0);
  static constexpr bool writesNothing = (platform::stream::writesNothing<Cs>() && ...);
  static void checkWritable(const Tuple& v) requires anyComponentChecks {
    checkEach(v, std::index_sequence_for<Cs...>{});
  }
  static void write(BufferWriter& w, const Tuple& v) { writeEach(w, v, std::index_sequence_for<Cs...>{}); }
  static Tuple read(Reader& r) {
    // Braced initialisation evaluates the component reads left to right.
    return readEach(r, std::index_sequence_for<Cs...>{});
  }

private:
  template <std::size_t... I> static void checkEach(const Tuple& v, std::index_sequence<I...>) {
    (checkComponent<Cs>(std::get<I>(v)), ...);
  }
  template <class C, class V> static void checkComponent(const V& v) {
    if constexpr (ChecksWritable<C, V>) C::checkWritable(v);
  }
  template <std::size_t... I> static void writeEach(BufferWriter& w, const Tuple& v, std::index_sequence<I...>) {
    (Cs::write(w, std::get<I>(v)), ...);
  }
  template <std::size_t... I> static Tuple readEach(Reader& r, std::index_sequence<I...>) {
    return Tuple{Cs::read(r)...};
  }
};

template <class T> struct Codec<std::vector<T>> : ListCodec<T, Codec<T>> {};
template <class T> struct Codec<std::optional<T>> : MaybeCodec<T, Codec<T>> {};
template <class A, class B> struct Codec<std::pair<A, B>> : ProductCodec<std::pair<A, B>, Codec<A>, Codec<B>> {};
// clang-format off
template <class... Ts>
  requires(sizeof...(Ts) > 0)
struct Codec<std::tuple<Ts...>> : ProductCodec<std::tuple<Ts...>, Codec<Ts>...> {};
// clang-format on

} // namespace platform::stream
