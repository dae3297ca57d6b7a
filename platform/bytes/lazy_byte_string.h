#pragma once
// A lazy byte string: a sequence of non-empty strict chunks. Equality and size look at the bytes,
// not at where the chunks break.

#include <cstddef>
#include <ostream>
#include <vector>

#include "platform/bytes/byte_string.h"

namespace platform::bytes {

class LazyByteString {
public:
  LazyByteString() = default;
  // Empty chunks are dropped.
  explicit LazyByteString(std::vector<ByteString> chunks);
  static LazyByteString fromStrict(ByteString chunk);
  static LazyByteString fromBytes(std::span<const Byte> bytes) { return fromStrict(ByteString(bytes)); }

  void append(ByteString chunk);
  const std::vector<ByteString>& chunks() const noexcept { return chunks_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  // One contiguous copy of all bytes (no copy when there is a single chunk).
  ByteString toStrict() const;

  friend bool operator==(const LazyByteString& a, const LazyByteString& b) noexcept;

private:
  std::vector<ByteString> chunks_;
  std::size_t size_ = 0;
};

std::ostream& operator<<(std::ostream& out, const LazyByteString& bytes);
std::ostream& operator<<(std::ostream& out, const ByteString& bytes);

} // namespace platform::bytes
