#pragma once
// The framework's one-value encodings: Word8 (one byte), Int (8 bytes big-endian two's complement)
// and Bool (one byte, 0 or 1; other bytes fail at their offset).

#include <bit>
#include <cstdint>

#include "platform/bytes/bulk_stores.h"

#include "platform/stream/codec.h"

namespace platform::stream {

template <> struct Codec<std::uint8_t> {
  static constexpr std::size_t fixedWidth = 1;
  static constexpr std::size_t minSize = 1;
  static void write(BufferWriter& w, const std::uint8_t& v) { w.writeByte(v); }
  static std::uint8_t read(Reader& r) { return r.readByte(); }
  static std::uint8_t decodeFixed(const Byte* in) noexcept { return *in; }
  static void encodeFixed(const std::uint8_t& v, Byte* out) noexcept { *out = v; }
};

template <> struct Codec<std::int64_t> {
  static constexpr std::size_t fixedWidth = 8;
  static constexpr std::size_t minSize = 8;
  static void write(BufferWriter& w, const std::int64_t& v) {
    w.ensure(8);
    storeInt64(v, w.position());
    w.advance(8);
  }
  static std::int64_t read(Reader& r) { return r.readBigEndian<std::int64_t>(); }
  static std::int64_t decodeFixed(const Byte* in) noexcept { return Reader::loadBigEndian<std::int64_t>(in); }
  static void encodeFixed(const std::int64_t& v, Byte* out) noexcept { storeInt64(v, out); }
  // A run of n values, as n calls of encodeFixed would store them.
  static void writeRun(const std::int64_t* values, std::size_t n, Byte* out) noexcept {
    if constexpr (std::endian::native == std::endian::little)
      platform::bytes::storeRunReversed(values, n, out);
    else
      platform::bytes::storeRun(values, n, out);
  }
};

template <> struct Codec<bool> {
  static constexpr std::size_t minSize = 1;
  static void write(BufferWriter& w, const bool& v) { w.writeByte(v ? 1 : 0); }
  static bool read(Reader& r) {
    const Byte b = r.peekByte();
    if (b > 1) r.fail(messages::invalidBool);
    r.skip(1);
    return b == 1;
  }
};

} // namespace platform::stream
