#pragma once
// The 28 fixed-size primitives. Host order is the machine's own; the machine-word primitives are
// 4 bytes wide. The unsigned little-endian primitives share the write operation of their Host twin.

#include <bit>

#include "fixedprims/fixed_prim.h"

namespace fixedprims {

// The unsigned little-endian primitives store in host order: right only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "word16LE, word32LE and word64LE are their Host twins");

using detail::Ordered;

inline constexpr Ordered<std::uint8_t, ByteOrder::Host> word8{};
inline constexpr Ordered<std::int8_t, ByteOrder::Host> int8{};

inline constexpr Ordered<std::uint16_t, ByteOrder::Big> word16BE{};
inline constexpr Ordered<std::uint16_t, ByteOrder::Host> word16LE{};
inline constexpr Ordered<std::uint16_t, ByteOrder::Host> word16Host{};
inline constexpr Ordered<std::int16_t, ByteOrder::Big> int16BE{};
inline constexpr Ordered<std::int16_t, ByteOrder::Little> int16LE{};
inline constexpr Ordered<std::int16_t, ByteOrder::Host> int16Host{};

inline constexpr Ordered<std::uint32_t, ByteOrder::Big> word32BE{};
inline constexpr Ordered<std::uint32_t, ByteOrder::Host> word32LE{};
inline constexpr Ordered<std::uint32_t, ByteOrder::Host> word32Host{};
inline constexpr Ordered<std::int32_t, ByteOrder::Big> int32BE{};
inline constexpr Ordered<std::int32_t, ByteOrder::Little> int32LE{};
inline constexpr Ordered<std::int32_t, ByteOrder::Host> int32Host{};

inline constexpr Ordered<std::uint64_t, ByteOrder::Big> word64BE{};
inline constexpr Ordered<std::uint64_t, ByteOrder::Host> word64LE{};
inline constexpr Ordered<std::uint64_t, ByteOrder::Host> word64Host{};
inline constexpr Ordered<std::int64_t, ByteOrder::Big> int64BE{};
inline constexpr Ordered<std::int64_t, ByteOrder::Little> int64LE{};
inline constexpr Ordered<std::int64_t, ByteOrder::Host> int64Host{};

// `wordHost` and `intHost`: 32 bits in the host's byte order on every host, whatever its own word
// size. Primitives of their own beside word32Host and int32Host, with write operations apart from theirs.
namespace detail {
inline void wordHostWrite(std::uint32_t v, std::uint8_t* out) noexcept {
  writeOrdered<std::uint32_t, ByteOrder::Host>(v, out);
}
inline void intHostWrite(std::int32_t v, std::uint8_t* out) noexcept {
  writeOrdered<std::int32_t, ByteOrder::Host>(v, out);
}
} // namespace detail
inline constexpr FixedPrim<std::uint32_t, 4, &detail::wordHostWrite> wordHost{};
inline constexpr FixedPrim<std::int32_t, 4, &detail::intHostWrite> intHost{};

inline constexpr Ordered<float, ByteOrder::Big> floatBE{};
inline constexpr Ordered<float, ByteOrder::Little> floatLE{};
inline constexpr Ordered<float, ByteOrder::Host> floatHost{};
inline constexpr Ordered<double, ByteOrder::Big> doubleBE{};
inline constexpr Ordered<double, ByteOrder::Little> doubleLE{};
inline constexpr Ordered<double, ByteOrder::Host> doubleHost{};

} // namespace fixedprims
