/*
 * Pairs a put and a get function for each type into a constexpr Binary through
 * records_detail::record, which marks them all as taking bytes. The list writers rely on that mark
 * to skip counting elements that take no bytes. Leb128FormOf then describes the LEB128 integer
 * records at compile time, so that putList can write a whole vector in one loop instead of calling
 * put_ for each element. Both routes have to give the same bytes, since getList reads either one
 * through the record's get.
 */
#pragma once
// Records of the machine integers, characters and fingerprints. Every type but the 8-bit ones is
// LEB128 at its own width; `Int` is written as a 64-bit signed value and read back keeping the
// low 32 bits; `Int8` and `Word8` are one raw byte.

#include <cstdint>

#include "handlecodec/binary.h"
#include "handlecodec/leb128.h"
#include "handlecodec/library_errors.h"
#include "platform/compiler/fingerprint.h"

namespace handlecodec {

namespace records_detail {

// Seven bits go in each byte, low bits first, so 300 becomes 0xAC 0x02 and zero still takes one
// byte.
template <class T> void putUnsigned(BinHandle& h, const T& x) { putULEB128<T>(h, x); }
template <class T> T getUnsigned(BinHandle& h) { return getULEB128<T>(h); }
// The top payload bit of the last byte is the sign, so -1 is the single byte 0x7F while 64 needs
// two, 0xC0 0x00.
template <class T> void putSigned(BinHandle& h, const T& x) { putSLEB128<T>(h, x); }
template <class T> T getSigned(BinHandle& h) { return getSLEB128<T>(h); }

inline void putInt(BinHandle& h, const Int& x) { putSLEB128<std::int64_t>(h, x); }
// The value is decoded at 64 bits and then narrowed without a range check, so a stored 4294967301
// (2^32 + 5) reads as 5.
inline Int getInt(BinHandle& h) { return static_cast<Int>(getSLEB128<std::int64_t>(h)); }

// One raw byte whatever the value: 200 is 0xC8 here, where LEB128 would take 0xC8 0x01.
inline void putWord8(BinHandle& h, const std::uint8_t& x) { putByte(h, x); }
inline std::uint8_t getWord8(BinHandle& h) { return getByte(h); }
// The cast keeps the bit pattern, so -1 is stored as 0xFF and getInt8 casts it back to -1.
inline void putInt8(BinHandle& h, const std::int8_t& x) { putByte(h, static_cast<Byte>(x)); }
inline std::int8_t getInt8(BinHandle& h) { return static_cast<std::int8_t>(getByte(h)); }

inline void putChar(BinHandle& h, const char32_t& c) { putULEB128<std::uint32_t>(h, static_cast<std::uint32_t>(c)); }
inline char32_t getChar(BinHandle& h) {
  const std::uint32_t v = getULEB128<std::uint32_t>(h);
  // Only the upper bound is tested, after the bytes have been consumed: 0x10FFFF is accepted,
  // 0x110000 throws, and a surrogate such as 0xD800 is returned unchanged.
  if (v > 0x10FFFF) throw CharRangeError(v);
  return static_cast<char32_t>(v);
}

inline void putFingerprint(BinHandle& h, const platform::compiler::Fingerprint& f) {
  putULEB128<std::uint64_t>(h, f.high);
  putULEB128<std::uint64_t>(h, f.low);
}
inline platform::compiler::Fingerprint getFingerprint(BinHandle& h) {
  // The high half is read first because putFingerprint writes it first; swapping the two reads
  // would exchange the halves without any error.
  const std::uint64_t high = getULEB128<std::uint64_t>(h);
  const std::uint64_t low = getULEB128<std::uint64_t>(h);
  return platform::compiler::Fingerprint{high, low};
}

// The functions are template arguments, so each record is a compile-time constant. Writes::bytes
// holds only if Put_ writes at least one byte for every value.
template <class T, void (*Put_)(BinHandle&, const T&), T (*Get)(BinHandle&)>
inline constexpr Binary<T> record = recordFromPut_<T, Put_, Get, Writes::bytes>();

} // namespace records_detail

inline constexpr Binary<std::uint8_t> binaryWord8 =
    records_detail::record<std::uint8_t, &records_detail::putWord8, &records_detail::getWord8>;
inline constexpr Binary<std::uint16_t> binaryWord16 =
    records_detail::record<std::uint16_t, &records_detail::putUnsigned<std::uint16_t>,
                           &records_detail::getUnsigned<std::uint16_t>>;
inline constexpr Binary<std::uint32_t> binaryWord32 =
    records_detail::record<std::uint32_t, &records_detail::putUnsigned<std::uint32_t>,
                           &records_detail::getUnsigned<std::uint32_t>>;
inline constexpr Binary<std::uint64_t> binaryWord64 =
    records_detail::record<std::uint64_t, &records_detail::putUnsigned<std::uint64_t>,
                           &records_detail::getUnsigned<std::uint64_t>>;
inline constexpr Binary<std::int8_t> binaryInt8 =
    records_detail::record<std::int8_t, &records_detail::putInt8, &records_detail::getInt8>;
inline constexpr Binary<std::int16_t> binaryInt16 =
    records_detail::record<std::int16_t, &records_detail::putSigned<std::int16_t>,
                           &records_detail::getSigned<std::int16_t>>;
inline constexpr Binary<std::int32_t> binaryInt32 =
    records_detail::record<std::int32_t, &records_detail::putSigned<std::int32_t>,
                           &records_detail::getSigned<std::int32_t>>;
inline constexpr Binary<std::int64_t> binaryInt64 =
    records_detail::record<std::int64_t, &records_detail::putSigned<std::int64_t>,
                           &records_detail::getSigned<std::int64_t>>;
inline constexpr Binary<Int> binaryInt = records_detail::record<Int, &records_detail::putInt, &records_detail::getInt>;
inline constexpr Binary<char32_t> binaryChar =
    records_detail::record<char32_t, &records_detail::putChar, &records_detail::getChar>;
inline constexpr Binary<platform::compiler::Fingerprint> binaryFingerprint =
    records_detail::record<platform::compiler::Fingerprint, &records_detail::putFingerprint,
                           &records_detail::getFingerprint>;

// The LEB128 form behind a machine-integer record, for loops that write many values at once: the
// type the value is written as and whether the signed form is used.
template <const auto& Record> struct Leb128FormOf {};
template <class W, bool S> struct Leb128Form {
  using Wire = W;
  static constexpr bool isSigned = S;
};
// Specialisations are chosen by the record object, not its value type, so binaryInt and
// binaryInt32 stay distinct. The wire type here is 64-bit to match putInt. A record without a
// specialisation, such as binaryWord8 or binaryChar, has no Wire, and putList then writes it
// element by element.
template <> struct Leb128FormOf<binaryInt> : Leb128Form<std::int64_t, true> {};
template <> struct Leb128FormOf<binaryInt16> : Leb128Form<std::int16_t, true> {};
template <> struct Leb128FormOf<binaryInt32> : Leb128Form<std::int32_t, true> {};
template <> struct Leb128FormOf<binaryInt64> : Leb128Form<std::int64_t, true> {};
template <> struct Leb128FormOf<binaryWord16> : Leb128Form<std::uint16_t, false> {};
template <> struct Leb128FormOf<binaryWord32> : Leb128Form<std::uint32_t, false> {};
template <> struct Leb128FormOf<binaryWord64> : Leb128Form<std::uint64_t, false> {};

} // namespace handlecodec
