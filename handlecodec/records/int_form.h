#pragma once
// The `Int` form that carries every count, length and size: the machine integer sign-extended to
// 64 bits in signed LEB128, read back keeping the low 32 bits.

#include "handlecodec/bin_handle.h"
#include "handlecodec/leb128.h"
#include "handlecodec/records/machine_records.h"
#include "platform/base/errors.h"

#include <cstddef>
#include <limits>
#include <string>

namespace handlecodec {

inline void putIntForm(BinHandle& h, Int n) { binaryInt.put_(h, n); }

// A count as the Int it is written as. One beyond the largest Int cannot be stored: an ErrorCall.
inline Int countAsInt(std::size_t n) {
  if (n > static_cast<std::size_t>(std::numeric_limits<Int>::max()))
    throw platform::base::ErrorCall("handlecodec: a count of " + std::to_string(n) + " exceeds the largest Int",
                                    "handlecodec.putCountForm");
  return static_cast<Int>(n);
}

// A count or length in the `Int` form; one that cannot be stored fails before anything is written.
inline void putCountForm(BinHandle& h, std::size_t n) { putIntForm(h, countAsInt(n)); }

// The bytes of a count's `Int` form, for a writer that stores them itself.
inline constexpr std::size_t maxCountFormBytes = 5;
inline std::size_t encodeCountForm(std::size_t n, Byte (&out)[maxCountFormBytes]) {
  return static_cast<std::size_t>(leb128_detail::encode<Int, true>(countAsInt(n), out) - out);
}
inline Int getIntForm(BinHandle& h) { return binaryInt.get(h); }

// Bytes between the cursor and the capacity: what any count read here could still be backed by;
// none for a cursor past the capacity (one a refused list's undo left past what it put back).
inline std::size_t remainingBytes(const BinHandle& h) noexcept {
  return h.cursor() < h.capacity() ? static_cast<std::size_t>(h.capacity() - h.cursor()) : 0;
}

} // namespace handlecodec
