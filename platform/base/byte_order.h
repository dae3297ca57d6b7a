#pragma once
// Byte-order helpers shared by the writers and readers: a byte swap of 1- to 8-byte unsigned
// integers, loads in either byte order and big-endian stores, at any alignment.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform::base {

template <class U> constexpr U byteSwap(U v) noexcept {
  static_assert(std::is_unsigned_v<U>);
  if constexpr (sizeof(U) == 1)
    return v;
  else if constexpr (sizeof(U) == 2)
    return __builtin_bswap16(v);
  else if constexpr (sizeof(U) == 4)
    return __builtin_bswap32(v);
  else
    return __builtin_bswap64(v);
}

// The integer of sizeof(U) bytes at p, in byte order `order`.
template <class U, std::endian order> U loadInOrder(const std::uint8_t* p) noexcept {
  static_assert(std::is_integral_v<U>);
  std::make_unsigned_t<U> bits;
  std::memcpy(&bits, p, sizeof bits);
  if constexpr (std::endian::native != order) bits = byteSwap(bits);
  return static_cast<U>(bits);
}
// Most significant first.
template <class U> U loadBigEndian(const std::uint8_t* p) noexcept { return loadInOrder<U, std::endian::big>(p); }
// Least significant first.
template <class U> U loadLittleEndian(const std::uint8_t* p) noexcept { return loadInOrder<U, std::endian::little>(p); }

// Stores v at p, most significant byte first.
template <class U> void storeBigEndian(U v, std::uint8_t* p) noexcept {
  static_assert(std::is_integral_v<U>);
  auto bits = static_cast<std::make_unsigned_t<U>>(v);
  if constexpr (std::endian::native == std::endian::little) bits = byteSwap(bits);
  std::memcpy(p, &bits, sizeof bits);
}

} // namespace platform::base
