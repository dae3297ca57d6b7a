#include "platform/stream/codec.h"

#include <algorithm>
#include <limits>

#include "platform/base/reservation.h"

namespace platform::stream {

std::size_t reservationFor(const Reader& r, std::uint64_t count, std::size_t minSize, std::size_t elementBytes) {
  return base::reservationFor(count, std::max<std::uint64_t>(r.available(), r.remainingBound()), minSize, elementBytes);
}

} // namespace platform::stream
