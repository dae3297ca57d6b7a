#include "handlecodec/records/list_records.h"

#include "handlecodec/records/byte_strings.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace handlecodec {

namespace detail {

void throwUnreadableByteless(std::size_t count, Int most) {
  throw std::invalid_argument("handlecodec: a list of " + std::to_string(count) + " elements, more than " +
                              std::to_string(most) + " of them of no bytes, does not read back");
}

ListUndo::ListUndo(const BinHandle& h) : cursor_(h.cursor()), store_(h.storeState()) {
  const Int mark = std::min(store_.written, store_.capacity);
  if (cursor_ < mark) overwritten_.assign(h.data() + cursor_, h.data() + mark);
}

void ListUndo::restore(BinHandle& h) const noexcept {
  // Bytes of the old buffer only: a buffer grown into since is dropped whole.
  Byte* const base = store_.buffer.get();
  const Int mark = std::min(store_.written, store_.capacity);
  const Int reached = std::min(h.written(), store_.capacity);
  if (reached > mark) std::memset(base + mark, 0, static_cast<std::size_t>(reached - mark));
  if (!overwritten_.empty()) std::memcpy(base + cursor_, overwritten_.data(), overwritten_.size());
  h.restoreStore(store_);
  h.setCursorUnchecked(cursor_);
}

} // namespace detail

// The list form of bytes is the byte-string form.
void putByteList(BinHandle& h, std::span<const Byte> bytes) { putBytes(h, bytes); }

std::span<const Byte> getByteListView(BinHandle& h) {
  const Int count = getIntForm(h);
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
