/*
 * Checks a window against its storage and compares windows by content.
 */
#include "platform/syntax/raw_bytes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform::syntax {

Bytes::Bytes(platform::bytes::ByteString storage, std::size_t offset, std::size_t size)
    : storage_(std::move(storage)), offset_(offset), size_(size) {
  // The first test keeps the subtraction from wrapping, and offset + size is never formed. With 6
  // bytes, offset 4 and size 3 throw, as 3 > 2.
  if (offset > storage_.size() || size > storage_.size() - offset) {
    throw std::out_of_range("Bytes window (offset " + std::to_string(offset) + ", size " + std::to_string(size) +
                            ") outside its storage of " + std::to_string(storage_.size()) + " bytes");
  }
}

bool operator==(const Bytes& a, const Bytes& b) noexcept {
  const auto x = a.span();
  const auto y = b.span();
  return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

} // namespace platform::syntax
