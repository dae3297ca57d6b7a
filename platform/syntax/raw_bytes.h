#pragma once
// Bytes: a raw byte block, a window (offset, size) into shared storage. The window is checked
// against the storage at construction, so a Bytes value never refers outside its storage.

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/bytes/byte_string.h"

namespace platform::syntax {

class Bytes {
public:
  static constexpr std::string_view name = "Bytes";

  Bytes() = default;
  // The whole of `block` (offset 0).
  explicit Bytes(platform::bytes::ByteString block) : storage_(std::move(block)), size_(storage_.size()) {}
  // The `size` bytes from `offset` of `storage`; throws std::out_of_range when they do not lie
  // inside it.
  Bytes(platform::bytes::ByteString storage, std::size_t offset, std::size_t size);

  const platform::bytes::ByteString& storage() const noexcept { return storage_; }
  std::size_t offset() const noexcept { return offset_; }
  std::size_t size() const noexcept { return size_; }
  // The block itself, sharing the storage.
  platform::bytes::ByteString block() const noexcept { return storage_.slice(offset_, size_); }
  std::span<const platform::bytes::Byte> span() const noexcept { return storage_.span().subspan(offset_, size_); }

  // Equal blocks hold the same bytes, wherever they lie.
  friend bool operator==(const Bytes& a, const Bytes& b) noexcept;

private:
  platform::bytes::ByteString storage_;
  std::size_t offset_ = 0;
  std::size_t size_ = 0;
};

} // namespace platform::syntax
