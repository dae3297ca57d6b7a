/*
 * Moves lists of single bytes in bulk and raises the refusal that the header's list writers share.
 * getByteList copies the view that getByteListView has already checked against the remaining
 * input.
 */
#include "handlecodec/records/list_records.h"

#include "handlecodec/records/byte_strings.h"

#include <stdexcept>
#include <string>

namespace handlecodec {

namespace detail {

void throwUnreadableByteless(std::size_t count, Int most) {
  throw std::invalid_argument("handlecodec: a list of " + std::to_string(count) + " elements, more than " +
                              std::to_string(most) + " of them of no bytes, does not read back");
}

} // namespace detail

// The list form of bytes is the byte-string form.
void putByteList(BinHandle& h, std::span<const Byte> bytes) { putBytes(h, bytes); }

std::span<const Byte> getByteListView(BinHandle& h) {
  const Int count = getIntForm(h);
  // The sign is tested first because a negative count cast to std::size_t would become huge. A
  // count equal to the remaining bytes passes.
  if (count < 0 || static_cast<std::size_t>(count) > remainingBytes(h)) {
    h.setCursorUnchecked(h.capacity());
    throwEndOfInput();
  }
  const auto n = static_cast<std::size_t>(count);
  return {h.readBytes(n), n};
}

std::vector<Byte> getByteList(BinHandle& h) {
  const auto view = getByteListView(h);
  return std::vector<Byte>(view.begin(), view.end());
}

} // namespace handlecodec
