#pragma once
// A strict byte string: an immutable window (start, length) over shared storage.
// Slicing never copies; construction from bytes copies them, construction over existing storage does not.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::bytes {

using Byte = std::uint8_t;

class ByteString {
public:
  ByteString() = default;
  // Copies the bytes.
  explicit ByteString(std::span<const Byte> bytes);
  ByteString(std::initializer_list<Byte> bytes);
  static ByteString fromString(std::string_view text);
  // A view over storage kept alive by `owner`; nothing is copied.
  ByteString(std::shared_ptr<const void> owner, const Byte* data, std::size_t size) noexcept
      : owner_(std::move(owner)), data_(data), size_(size) {}
  // Fresh writable storage of `size` bytes, filled by `fill(Byte*)` before it is frozen.
  template <class Fill> static ByteString create(std::size_t size, Fill&& fill) {
    auto storage = std::make_shared_for_overwrite<Byte[]>(size);
    fill(storage.get());
    const Byte* data = storage.get();
    return ByteString(std::move(storage), data, size);
  }

  const Byte* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  Byte operator[](std::size_t i) const noexcept { return data_[i]; }
  const Byte* begin() const noexcept { return data_; }
  const Byte* end() const noexcept { return data_ + size_; }
  std::span<const Byte> span() const noexcept { return {data_, size_}; }
  std::string_view view() const noexcept { return {reinterpret_cast<const char*>(data_), size_}; }
  const std::shared_ptr<const void>& owner() const noexcept { return owner_; }

  // The `length` bytes from `offset`, sharing storage; both are clamped to this string.
  ByteString slice(std::size_t offset, std::size_t length) const noexcept;
  ByteString take(std::size_t n) const noexcept { return slice(0, n); }
  ByteString drop(std::size_t n) const noexcept { return slice(n, size_); }

  friend bool operator==(const ByteString& a, const ByteString& b) noexcept;
  friend std::strong_ordering operator<=>(const ByteString& a, const ByteString& b) noexcept;

private:
  std::shared_ptr<const void> owner_;
  const Byte* data_ = nullptr;
  std::size_t size_ = 0;
};

// Hexadecimal text of the bytes ("0a ff 00"), for test messages.
std::string toHex(std::span<const Byte> bytes);

} // namespace platform::bytes
