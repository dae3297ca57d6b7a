#pragma once
// A fixed-size primitive: how many bytes one value takes and how to store them at an address the
// builder has reserved. The write operation is part of the type, so a builder loop over a
// primitive inlines it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/base/byte_order.h"
#include "platform/bytes/bulk_stores.h"

namespace fixedprims {

template <class T> using WriteOperation = void (*)(T, std::uint8_t*) noexcept;

template <class T, std::size_t Width, WriteOperation<T> Write> struct FixedPrim {
  using value_type = T;
  static constexpr std::size_t width = Width;
  static constexpr WriteOperation<T> writeOperation = Write;
  static void write(T value, std::uint8_t* out) noexcept { Write(value, out); }
};

enum class ByteOrder { Big, Little, Host };

namespace detail {

template <class T>
using Bits = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                                std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                   std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

constexpr bool swapsFor(ByteOrder order) noexcept {
  switch (order) {
  case ByteOrder::Big: return std::endian::native == std::endian::little;
  case ByteOrder::Little: return std::endian::native == std::endian::big;
  case ByteOrder::Host: return false;
  }
  return false;
}

// Stores the value's bit pattern (floats unchanged, NaN payloads and signed zeros kept) in the
// given byte order. The copy is a single store at any alignment.
template <class T, ByteOrder Order> void writeOrdered(T value, std::uint8_t* out) noexcept {
  auto bits = std::bit_cast<Bits<T>>(value);
  if constexpr (swapsFor(Order)) bits = platform::base::byteSwap(bits);
  std::memcpy(out, &bits, sizeof bits);
}

// A primitive in a byte order; the builder's list writer stores whole runs of its values at once.
template <class T, ByteOrder Order> struct Ordered : FixedPrim<T, sizeof(T), &writeOrdered<T, Order>> {
  static void writeRun(const T* values, std::size_t n, std::uint8_t* out) noexcept {
    if constexpr (swapsFor(Order))
      platform::bytes::storeRunReversed(values, n, out);
    else
      platform::bytes::storeRun(values, n, out);
  }
};

} // namespace detail
} // namespace fixedprims
