#pragma once
// Fixed-width values for the builder tests: each stores its value's bytes one at a time, most
// significant first (big endian) or last (little endian), as the builder protocol asks of a
// primitive (`value_type`, `width`, `write`).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/bytes/bytes.h"

namespace platform::bytes::testing {

template <class T, std::endian Order> struct Primitive {
  using value_type = T;
  static constexpr std::size_t width = sizeof(T);
  using Bits = std::conditional_t<
      width == 1, std::uint8_t,
      std::conditional_t<width == 2, std::uint16_t, std::conditional_t<width == 4, std::uint32_t, std::uint64_t>>>;

  static void write(T value, Byte* out) noexcept {
    const auto bits = std::bit_cast<Bits>(value);
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t significance = Order == std::endian::big ? width - 1 - i : i;
      out[i] = static_cast<Byte>(bits >> (8 * significance));
    }
  }
};

inline constexpr Primitive<std::uint8_t, std::endian::big> word8;
inline constexpr Primitive<std::int16_t, std::endian::big> int16BE;
inline constexpr Primitive<std::uint32_t, std::endian::big> word32BE;
inline constexpr Primitive<std::uint32_t, std::endian::little> word32LE;
inline constexpr Primitive<std::uint64_t, std::endian::big> word64BE;
inline constexpr Primitive<std::uint64_t, std::endian::native> word64Host;
inline constexpr Primitive<double, std::endian::little> doubleLE;

} // namespace platform::bytes::testing
