#pragma once
// The specialisation point of the stream format. A type's codec is Codec<T> with
//   static void write(BufferWriter&, const T&);   // appends the encoding
//   static T read(Reader&);                        // decodes; fails through Reader::fail
// and optionally
//   static void writeList(BufferWriter&, std::span<const T>);
//       the type's own writer of a whole list: the 8-byte count, then the elements;
//   static constexpr std::size_t minSize;          // fewest bytes one value takes (default 1);
//       only bounds what list readers reserve up front;
//   static constexpr std::size_t fixedWidth, static T decodeFixed(const Byte*) and
//   static void encodeFixed(const T&, Byte*)       // every value takes exactly fixedWidth bytes
//       and none is rejected: lists then read and write whole runs of the current buffer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/byte_order.h"
#include "platform/bytes/buffer_writer.h"
#include "platform/stream/reader.h"

namespace platform::stream {

using platform::bytes::BufferWriter;

template <class T> struct Codec; // primary template undefined

template <class C, class T>
concept HasWriteList = requires(BufferWriter& w, std::span<const T> values) {
  C::writeList(w, values);
};

template <class C, class T>
concept FixedWidthCodec = requires(const Byte* in, Byte* out, const T& value) {
  { C::fixedWidth } -> std::convertible_to<std::size_t>;
  { C::decodeFixed(in) } -> std::same_as<T>;
  C::encodeFixed(value, out);
};

template <class C> constexpr std::size_t minEncodedSize() {
  if constexpr (requires { C::minSize; })
    return C::minSize;
  else
    return 1;
}

// Stores v as 8 bytes big-endian, two's complement.
inline void storeInt64(std::int64_t v, Byte* out) noexcept { platform::base::storeBigEndian(v, out); }

// A count or length: 8 bytes big-endian.
inline void writeCount(BufferWriter& w, std::size_t count) {
  w.ensure(8);
  storeInt64(static_cast<std::int64_t>(count), w.position());
  w.advance(8);
}
// Reads a count; a negative one fails at the count's own offset, consuming nothing.
inline std::uint64_t readCount(Reader& r) {
  if (!r.prefetch(8)) [[unlikely]]
    r.fail(messages::endOfInput);
  const auto count = Reader::loadBigEndian<std::int64_t>(r.current());
  if (count < 0) [[unlikely]]
    r.fail(messages::negativeCount);
  r.skip(8);
  return static_cast<std::uint64_t>(count);
}

// How many elements of at least `minSize` bytes each a list reader may reserve for `count`
// announced ones: no more than the remaining input could hold, and at most a bounded amount
// whatever the source (the vector grows as elements actually arrive).
std::size_t reservationFor(const Reader& r, std::uint64_t count, std::size_t minSize, std::size_t elementBytes);

} // namespace platform::stream
