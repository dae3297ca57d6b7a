#pragma once
// Fixed-size big-endian fields: `FixedLengthEncoding<W>` writes an 8-, 16-, 32- or 64-bit word in
// exactly 1, 2, 4 or 8 bytes, most significant first, and positions (`Bin<T>`) are stored in the
// same 4-byte form. One bounds test per field; the bytes do not depend on the host's byte order.

#include <compare>
#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "handlecodec/binary.h"

namespace handlecodec {

template <class T> struct FixedLengthEncoding {
  T unFixedLength{};

  friend constexpr bool operator==(const FixedLengthEncoding&, const FixedLengthEncoding&) = default;
  friend constexpr auto operator<=>(const FixedLengthEncoding&, const FixedLengthEncoding&) = default;
};

template <class W>
concept FixedWord = std::same_as<W, std::uint8_t> || std::same_as<W, std::uint16_t> || std::same_as<W, std::uint32_t> ||
    std::same_as<W, std::uint64_t>;

namespace fixed_detail {

template <FixedWord W> inline void storeBE(Byte* p, W v) noexcept {
  for (std::size_t i = 0; i < sizeof(W); ++i) p[i] = static_cast<Byte>(v >> (8 * (sizeof(W) - 1 - i)));
}
template <FixedWord W> inline W loadBE(const Byte* p) noexcept {
  W v = 0;
  for (std::size_t i = 0; i < sizeof(W); ++i) v = static_cast<W>((v << 8) | p[i]);
  return v;
}

template <FixedWord W> void putFixed(BinHandle& h, const FixedLengthEncoding<W>& x) {
  storeBE<W>(h.writeBytes(sizeof(W)), x.unFixedLength);
}
template <FixedWord W> FixedLengthEncoding<W> getFixed(BinHandle& h) {
  return FixedLengthEncoding<W>{loadBE<W>(h.readBytes(sizeof(W)))};
}

// Positions: the offset's 32-bit two's-complement pattern; read back as a signed offset.
template <class T> void putPosition(BinHandle& h, const Bin<T>& p) {
  storeBE<std::uint32_t>(h.writeBytes(4), static_cast<std::uint32_t>(p.offset));
}
template <class T> Bin<T> getPosition(BinHandle& h) {
  return Bin<T>{static_cast<Int>(loadBE<std::uint32_t>(h.readBytes(4)))};
}

template <class T> std::string showInner(const T& x) {
  if constexpr (std::is_integral_v<T>)
    return std::to_string(x);
  else
    return showsPrec(0, x);
}

} // namespace fixed_detail

template <FixedWord W>
inline constexpr Binary<FixedLengthEncoding<W>> binaryFixedLengthEncoding =
    recordFromPut_<FixedLengthEncoding<W>, &fixed_detail::putFixed<W>, &fixed_detail::getFixed<W>, Writes::bytes>();

template <class T>
inline constexpr Binary<Bin<T>>
    binaryBin = recordFromPut_<Bin<T>, &fixed_detail::putPosition<T>, &fixed_detail::getPosition<T>, Writes::bytes>();

// Text form: "FixedLengthEncoding {unFixedLength = 5}", parenthesised at precedence 11 or more.
template <class T> std::string showsPrec(int precedence, const FixedLengthEncoding<T>& x) {
  std::string body = "FixedLengthEncoding {unFixedLength = " + fixed_detail::showInner(x.unFixedLength) + "}";
  return precedence >= 11 ? "(" + body + ")" : body;
}
template <class T> std::string show(const FixedLengthEncoding<T>& x) { return showsPrec(0, x); }
template <class T> std::string showList(const std::vector<FixedLengthEncoding<T>>& xs) {
  std::vector<std::string> items;
  items.reserve(xs.size());
  for (const auto& x : xs) items.push_back(show(x));
  return detail::showListWith(items);
}
template <class T> std::ostream& operator<<(std::ostream& out, const FixedLengthEncoding<T>& x) {
  return out << show(x);
}

} // namespace handlecodec
