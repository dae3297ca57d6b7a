#pragma once
// LEB128 on a handle: seven value bits per byte, least significant group first, bit 7 set in
// every byte but the last; the signed form is two's complement with the sign in bit 6 of the
// last byte. One template per operation serves the 16-, 32- and 64-bit integer types.

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "handlecodec/bin_handle.h"

namespace handlecodec {

// The integer types the LEB128 operations take: 16, 32 or 64 bits wide.
template <class T>
concept LEB128Integer =
    std::integral<T> && !std::same_as<T, bool> && (sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

namespace leb128_detail {

// The arithmetic of a type's LEB128 forms: 32 bits up to 32-bit types, 64 bits for 64-bit ones.
template <class T> using Arith = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
template <class T> inline constexpr int widthOf = static_cast<int>(sizeof(T)) * 8;
// The longest encoding any value of the type takes (signed writer; also the unsigned writer for
// the unsigned bit pattern).
template <class T> inline constexpr int maxBytes = (widthOf<T> + 7) / 7;

template <class T> Byte* encodeUnsigned(T value, Byte* p) noexcept {
  auto v = static_cast<std::make_unsigned_t<T>>(value);
  while (v > 127) {
    *p++ = static_cast<Byte>(v | 0x80);
    v = static_cast<decltype(v)>(v >> 7);
  }
  *p++ = static_cast<Byte>(v);
  return p;
}

template <class T> Byte* encodeSigned(T value, Byte* p) noexcept {
  // Signed types shift arithmetically (after promotion to at least 32 bits); unsigned ones
  // logically, so they never reach all ones and always end as non-negative numbers.
  using A = std::conditional_t<std::is_signed_v<T>, std::make_signed_t<Arith<T>>, Arith<T>>;
  A v = static_cast<A>(value);
  for (;;) {
    const Byte b = static_cast<Byte>(v & 0x7F);
    v >>= 7;
    const bool last = (v == 0 && (b & 0x40) == 0) || (v == static_cast<A>(-1) && (b & 0x40) != 0);
    if (last) {
      *p++ = b;
      return p;
    }
    *p++ = static_cast<Byte>(b | 0x80);
  }
}

template <class T, bool Signed> Byte* encode(T value, Byte* p) noexcept {
  if constexpr (Signed)
    return encodeSigned(value, p);
  else
    return encodeUnsigned(value, p);
}

// The number of bytes of a value's encoding, from its bit length, so that the wide store below
// can write it without a loop.
template <class T, bool Signed> inline int encodedLength(T value) noexcept {
  if constexpr (Signed && std::is_signed_v<T>) {
    const auto v = static_cast<std::int64_t>(value);
    return (std::bit_width(static_cast<std::uint64_t>(v ^ (v >> 63))) + 7) / 7;
  } else {
    const auto u = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    return Signed ? (std::bit_width(u) + 7) / 7 : (std::bit_width(u | 1) + 6) / 7;
  }
}

struct WideMasks {
  std::uint64_t continuation[11];
  std::uint64_t kept[11];
};
inline constexpr WideMasks wideMasks = [] {
  WideMasks m{};
  for (int n = 1; n <= 10; ++n) {
    for (int i = 0; i < 8; ++i) {
      if (i < n - 1) m.continuation[n] |= std::uint64_t{0x80} << (8 * i);
      if (i < n) m.kept[n] |= std::uint64_t{0xFF} << (8 * i);
    }
  }
  return m;
}();

// Stores an encoding of n bytes at p, where at least 16 bytes lie before the capacity: all groups
// are computed at once and merged into the bytes already there, so the bytes after the value keep
// their contents. When those bytes are known to be zero (`zeroAfter`, nothing written there yet)
// they need not be read back: storing zeros over them changes nothing. Little-endian hosts only;
// the result is the same bytes as the loops.
template <class T, bool Signed> inline void storeWide(T value, int n, Byte* p, bool zeroAfter) noexcept {
  using Extended = std::conditional_t<Signed && std::is_signed_v<T>, std::int64_t, std::uint64_t>;
  const auto x = static_cast<std::uint64_t>(static_cast<Extended>(
      Signed ? static_cast<Extended>(value) : static_cast<Extended>(static_cast<std::make_unsigned_t<T>>(value))));
  std::uint64_t g = x & 0x00FFFFFFFFFFFFFFULL;
  g = (g & 0x000000000FFFFFFFULL) | ((g & 0x00FFFFFFF0000000ULL) << 4);
  g = (g & 0x00003FFF00003FFFULL) | ((g & 0x0FFFC0000FFFC000ULL) << 2);
  g = (g & 0x007F007F007F007FULL) | ((g & 0x3F803F803F803F80ULL) << 1);
  g |= wideMasks.continuation[n];
  const std::uint64_t kept = wideMasks.kept[n];
  std::uint64_t merged = g & kept;
  if (!zeroAfter) {
    std::uint64_t old;
    std::memcpy(&old, p, 8);
    merged |= old & ~kept;
  }
  std::memcpy(p, &merged, 8);
  if (n > 8) {
    // Groups 8 and 9: the top bits, shifted as the value's own type shifts.
    const auto high = static_cast<std::uint64_t>(static_cast<Extended>(x) >> 56);
    p[8] = static_cast<Byte>((high & 0x7F) | (n > 9 ? 0x80 : 0));
    if (n > 9) p[9] = static_cast<Byte>((high >> 7) & 0x7F);
  }
}

// Stores the value at the run's cursor when its longest encoding fits below the capacity; false,
// changing nothing, when it does not.
template <class T, bool Signed> [[gnu::always_inline]] inline bool putInRun(BinHandle::Run& run, T value) noexcept {
  const Int c = run.cursor;
  const Int room = run.capacity - c;
  if constexpr (std::endian::native == std::endian::little) {
    if (room >= 16) {
      const int n = encodedLength<T, Signed>(value);
      storeWide<T, Signed>(value, n, run.base + c, c >= run.written);
      run.cursor = c + n;
      if (run.cursor > run.written) run.written = run.cursor;
      return true;
    }
  }
  if (maxBytes<T> <= room) {
    Byte* start = run.base + c;
    run.cursor = c + static_cast<Int>(encode<T, Signed>(value, start) - start);
    if (run.cursor > run.written) run.written = run.cursor;
    return true;
  }
  return false;
}

// One bounds test for the longest encoding; near the capacity, byte by byte, so that capacities
// after growth are those of single-byte writes.
template <class T, bool Signed> [[gnu::always_inline]] inline void put(BinHandle& h, T value) {
  BinHandle::Run run = h.beginRun();
  if (putInRun<T, Signed>(run, value)) {
    h.commit(run);
    return;
  }
  // Near the capacity: the exact byte-by-byte path, growing only when a byte needs it.
  Byte bytes[maxBytes<T>];
  const Byte* end = encode<T, Signed>(value, bytes);
  for (const Byte* b = bytes; b != end; ++b) putByte(h, *b);
}

// Writes every value of the range (as the wire type W) one after another, as one put each would,
// with the cursor kept in a local between them.
template <class W, bool Signed, class Range> void putEach(BinHandle& h, const Range& values) {
  auto it = std::begin(values);
  const auto end = std::end(values);
  while (it != end) {
    BinHandle::Run run = h.beginRun();
    while (it != end && putInRun<W, Signed>(run, static_cast<W>(*it))) ++it;
    h.commit(run);
    if (it == end) return;
    put<W, Signed>(h, static_cast<W>(*it));
    ++it;
  }
}

// A reader's state between bytes: the accumulator and the shift of the next group.
template <class T> struct Accumulator {
  using A = Arith<T>;
  static constexpr int width = widthOf<A>;
  A acc = 0;
  int shift = 0;

  void add(Byte b) noexcept {
    if (shift < width) {
      acc |= static_cast<A>(static_cast<A>(b & 0x7F) << shift);
      shift += 7;
    }
  }
  template <bool Signed> T finish(Byte last) const noexcept {
    A v = acc;
    if constexpr (Signed) {
      if ((last & 0x40) != 0 && shift < widthOf<T>) v |= static_cast<A>(~A{0} << shift);
    }
    return static_cast<T>(v);
  }
};

template <class T, bool Signed> [[gnu::noinline]] T getSlow(BinHandle& h, Accumulator<T> state) {
  for (;;) {
    const Byte b = getByte(h);
    state.add(b);
    if ((b & 0x80) == 0) return state.template finish<Signed>(b);
  }
}

// Decodes an encoding that ends within the little-endian word w, of which the bytes `valid` masks
// are meaningful; false when the encoding runs longer. The same value as the byte loop.
template <class T, bool Signed>
inline bool decodeWord(std::uint64_t w, std::uint64_t valid, T& value, int& length) noexcept {
  const std::uint64_t stops = ~w & valid & 0x8080808080808080ULL;
  if (stops == 0) return false;
  const int n = (std::countr_zero(stops) >> 3) + 1;
  std::uint64_t x = w & wideMasks.kept[n] & 0x7F7F7F7F7F7F7F7FULL;
  x = (x & 0x007F007F007F007FULL) | ((x & 0x7F007F007F007F00ULL) >> 1);
  x = (x & 0x00003FFF00003FFFULL) | ((x & 0x3FFF00003FFF0000ULL) >> 2);
  x = (x & 0x000000000FFFFFFFULL) | ((x & 0x0FFFFFFF00000000ULL) >> 4);
  if constexpr (Signed) {
    // Bit 6 of the last byte is bit 7n - 1 of the groups; it fills the bits above them.
    const int shift = 7 * n;
    const std::uint64_t sign = (x >> (shift - 1)) & 1;
    if (shift < widthOf<T>) x |= (std::uint64_t{0} - sign) << shift;
  }
  value = static_cast<T>(x);
  length = n;
  return true;
}

// The 8 bytes at p as a little-endian word. Little-endian hosts only.
inline std::uint64_t loadWord(const Byte* p) noexcept {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The `room` bytes at p (1 to 7) as the low bytes of a little-endian word, reading no byte past
// them: two overlapping loads of 4 bytes, or of single bytes below 4.
inline std::uint64_t loadShortWord(const Byte* p, Int room) noexcept {
  if (room >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + room - 4, 4);
    return low | (std::uint64_t{high} << (8 * (room - 4)));
  }
  std::uint64_t w = p[0];
  if (room > 1) w |= std::uint64_t{p[1]} << 8;
  if (room > 2) w |= std::uint64_t{p[2]} << 16;
  return w;
}

// The `room` bytes (1 to 7) just before `end` as the low bytes of a little-endian word, reading
// no byte at or past `end` nor before `start`: one load of the 8 bytes that end there, shifted
// down past the bytes before the cursor, when 8 bytes lie between `start` and `end` (no branch on
// the room, which changes with every integer near the end); the short load otherwise.
inline std::uint64_t loadBeforeEnd(const Byte* data, Int start, Int end, Int room) noexcept {
  if (end - start >= 8) return loadWord(data + end - 8) >> (8 * (8 - room));
  return loadShortWord(data + end - room, room);
}

// One load of the next 8 bytes when they lie before the handle's load end, or of the bytes before
// it when fewer do; byte by byte when the encoding runs past them, reading no byte past the
// encoding: a value cut by the capacity raises the end-of-input error with the cursor at the
// capacity. Non-minimal encodings of any length are accepted; groups whose shift passes the
// arithmetic width are dropped.
template <class T, bool Signed> [[gnu::always_inline]] inline T get(BinHandle& h) {
  const Int c = h.cursor();
  if constexpr (std::endian::native == std::endian::little) {
    const Int end = h.loadEnd();
    const Int ahead = end - c;
    T value;
    int n;
    if (ahead >= 8) {
      if (decodeWord<T, Signed>(loadWord(h.data() + c), ~std::uint64_t{0}, value, n)) {
        h.setCursorUnchecked(c + n);
        return value;
      }
    } else if (ahead > 0) {
      if (decodeWord<T, Signed>(loadBeforeEnd(h.data(), h.loadStart(), end, ahead),
                                ~std::uint64_t{0} >> (64 - 8 * ahead), value, n)) {
        h.setCursorUnchecked(c + n);
        return value;
      }
    }
  }
  const Int room = h.capacity() - c;
  Accumulator<T> state;
  if (maxBytes<T> <= room) {
    const Byte* p = h.data() + c;
    for (int i = 0; i < maxBytes<T>; ++i) {
      const Byte b = p[i];
      state.add(b);
      if ((b & 0x80) == 0) {
        h.setCursorUnchecked(c + i + 1);
        return state.template finish<Signed>(b);
      }
    }
    // A non-minimal encoding longer than any value needs: read on byte by byte.
    h.setCursorUnchecked(c + maxBytes<T>);
  }
  return getSlow<T, Signed>(h, state);
}

} // namespace leb128_detail

// Unsigned LEB128 of the value's bit pattern (a negative signed value is written as the unsigned
// number of the same width, so it reads back through getULEB128 at that type).
template <LEB128Integer T> inline void putULEB128(BinHandle& h, T value) { leb128_detail::put<T, false>(h, value); }
template <LEB128Integer T> inline T getULEB128(BinHandle& h) { return leb128_detail::get<T, false>(h); }
template <LEB128Integer T> inline void putSLEB128(BinHandle& h, T value) { leb128_detail::put<T, true>(h, value); }
template <LEB128Integer T> inline T getSLEB128(BinHandle& h) { return leb128_detail::get<T, true>(h); }

// The signed writer for integers of no fixed width (the arbitrary-precision integer): the same
// bytes through the type's own operations. It needs an arithmetic right shift, bitwise and,
// equality, construction from small integers and the low bits of the two's-complement form.
template <class T>
concept UnboundedInteger = !LEB128Integer<T> && requires(const T& v) {
  {
    v >> std::size_t { 7 }
    } -> std::convertible_to<T>;
  { v& T(0x7F) } -> std::convertible_to<T>;
  { v == T(0) } -> std::convertible_to<bool>;
  { v.template lowBits<std::uint8_t>() } -> std::same_as<std::uint8_t>;
};

template <UnboundedInteger T> void putSLEB128(BinHandle& h, const T& value) {
  const T zero(0);
  const T minusOne(-1);
  const T low(0x7F);
  T v = value;
  for (;;) {
    const Byte b = T(v & low).template lowBits<std::uint8_t>();
    T r = v >> std::size_t{7};
    const bool last = (r == zero && (b & 0x40) == 0) || (r == minusOne && (b & 0x40) != 0);
    putByte(h, last ? b : static_cast<Byte>(b | 0x80));
    if (last) return;
    v = std::move(r);
  }
}

} // namespace handlecodec
