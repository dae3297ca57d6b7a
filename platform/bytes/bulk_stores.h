#pragma once
// Stores of whole runs of fixed-width values, for the builder's list writers: each value's bytes
// either as they lie in memory (one memcpy) or byte-reversed, sixteen bytes per step where SSE2 is
// at hand (the compiler cannot vectorise a byte swap of 4- or 8-byte values without SSSE3).

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/base/byte_order.h"

namespace platform::bytes {

namespace detail {

#if defined(__SSE2__)
// Reverses the bytes of each Width-byte lane of v.
template <std::size_t Width> __m128i reverseLanes(__m128i v) noexcept {
  const __m128i pairs = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); // within 16-bit lanes
  if constexpr (Width == 2) {
    return pairs;
  } else if constexpr (Width == 4) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pairs, 0xB1), 0xB1); // 16-bit lanes 1,0,3,2
  } else {
    static_assert(Width == 8);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pairs, 0x1B), 0x1B); // 16-bit lanes 3,2,1,0
  }
}
#endif

} // namespace detail

// Stores the n values at `values` (each of sizeof(T) bytes, an integer or a float) at `out`,
// keeping each value's bytes in memory order.
template <class T> void storeRun(const T* values, std::size_t n, std::uint8_t* out) noexcept {
  if (n != 0) std::memcpy(out, values, n * sizeof(T));
}

// Stores the n values at `values` at `out`, each value's bytes reversed.
template <class T> void storeRunReversed(const T* values, std::size_t n, std::uint8_t* out) noexcept {
  constexpr std::size_t width = sizeof(T);
  static_assert(width == 1 || width == 2 || width == 4 || width == 8);
  if constexpr (width == 1) {
    storeRun(values, n, out);
  } else {
    using Bits =
        std::conditional_t<width == 2, std::uint16_t, std::conditional_t<width == 4, std::uint32_t, std::uint64_t>>;
    const auto* in = reinterpret_cast<const std::uint8_t*>(values);
    std::size_t i = 0;
#if defined(__SSE2__)
    constexpr std::size_t perStep = 16 / width;
    for (; i + perStep <= n; i += perStep) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * width));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * width), detail::reverseLanes<width>(v));
    }
#endif
    for (; i < n; ++i) {
      Bits bits;
      std::memcpy(&bits, in + i * width, width);
      bits = platform::base::byteSwap(bits);
      std::memcpy(out + i * width, &bits, width);
    }
  }
}

} // namespace platform::bytes
