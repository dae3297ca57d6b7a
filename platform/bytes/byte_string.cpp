/*
 * Builds, slices, orders and prints byte strings that share immutable storage through an owner
 * pointer. Construction from bytes goes through create, which fills fresh storage once before it
 * is frozen, while slices reuse the owner and move only the window.
 */
#include "platform/bytes/byte_string.h"

#include <algorithm>
#include <cstring>

namespace platform::bytes {

ByteString::ByteString(std::span<const Byte> bytes) {
  // Empty input allocates nothing and leaves the default state: no owner and a null data pointer.
  if (bytes.empty()) return;
  *this = create(bytes.size(), [&](Byte* out) { std::memcpy(out, bytes.data(), bytes.size()); });
}

ByteString::ByteString(std::initializer_list<Byte> bytes)
    : ByteString(std::span<const Byte>(bytes.begin(), bytes.size())) {}

ByteString ByteString::fromString(std::string_view text) {
  return ByteString(std::span<const Byte>(reinterpret_cast<const Byte*>(text.data()), text.size()));
}

ByteString ByteString::slice(std::size_t offset, std::size_t length) const noexcept {
  // The offset is clamped first so that size_ - offset cannot wrap. On five bytes, offset 3 with
  // length 10 gives two bytes, and offset 9 gives an empty slice.
  offset = std::min(offset, size_);
  length = std::min(length, size_ - offset);
  return ByteString(owner_, data_ + offset, length);
}

bool operator==(const ByteString& a, const ByteString& b) noexcept {
  return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

std::strong_ordering operator<=>(const ByteString& a, const ByteString& b) noexcept {
  const std::size_t common = std::min(a.size_, b.size_);
  // Bytes compare as unsigned values. When the common prefix is equal the shorter string sorts
  // first.
  const int c = common == 0 ? 0 : std::memcmp(a.data_, b.data_, common);
  if (c != 0) return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.size_ <=> b.size_;
}

std::string toHex(std::span<const Byte> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (Byte b : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

} // namespace platform::bytes
