#include "handlecodec/records/list_records.h"

#include <cstring>

namespace handlecodec {

void putByteList(BinHandle& h, std::span<const Byte> bytes) {
  putCountForm(h, bytes.size());
  if (!bytes.empty()) std::memcpy(h.writeBytes(bytes.size()), bytes.data(), bytes.size());
}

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
