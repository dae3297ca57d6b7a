#include "platform/stream/codec.h"

#include <algorithm>
#include <limits>

namespace platform::stream {

namespace {
// The most a list reader reserves up front; longer lists grow as their elements arrive. With no
// bound on the input (a source that cannot tell its size) it reserves less.
constexpr std::uint64_t maxReserveBytes = 16 * 1024 * 1024;
constexpr std::uint64_t unboundedReserveBytes = 64 * 1024;
} // namespace

std::size_t reservationFor(const Reader& r, std::uint64_t count, std::size_t minSize, std::size_t elementBytes) {
  const std::size_t unit = std::max<std::size_t>(minSize, 1);
  if (count <= r.available() / unit) return static_cast<std::size_t>(count); // the current chunk could hold them
  const std::uint64_t bound = r.remainingBound();
  const std::uint64_t byInput = bound / unit;
  const std::uint64_t cap =
      bound == std::numeric_limits<std::uint64_t>::max() ? unboundedReserveBytes : maxReserveBytes;
  const std::uint64_t byCap = cap / std::max<std::size_t>(elementBytes, 1);
  return static_cast<std::size_t>(std::min({count, byInput, byCap}));
}

} // namespace platform::stream
