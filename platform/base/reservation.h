#pragma once
// How much room a reader may reserve up front for a count read from its input. The count is not
// trusted: the reservation never exceeds what the remaining input could hold, and never exceeds a
// fixed number of bytes of the reserved elements, whatever the element size. Longer lists grow as
// their elements actually arrive.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform::base {

// The most any reader reserves ahead of the elements it has read, in bytes of the elements.
inline constexpr std::uint64_t maxReservationBytes = 64 * 1024;

// Elements to reserve for `count` announced ones, each taking at least `minEncodedBytes` of the
// `inputBytesLeft` (an upper bound of the remaining input) and `elementBytes` of memory.
constexpr std::size_t reservationFor(std::uint64_t count, std::uint64_t inputBytesLeft, std::size_t minEncodedBytes,
                                     std::size_t elementBytes) {
  const std::uint64_t byInput = inputBytesLeft / std::max<std::size_t>(minEncodedBytes, 1);
  const std::uint64_t byMemory = maxReservationBytes / std::max<std::size_t>(elementBytes, 1);
  return static_cast<std::size_t>(std::min({count, byInput, byMemory}));
}

} // namespace platform::base
