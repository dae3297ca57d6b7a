#include "binaryfront/file_source.h"

#include <memory>
#include <span>

namespace binaryfront {

using platform::bytes::Byte;
using platform::bytes::ByteString;
using platform::bytes::defaultChunkSize;

namespace {
// What a regular file holds, when the system tells it; a pipe, a socket or a /proc file says 0.
std::optional<std::uint64_t> sizeOf(const platform::base::BinaryFile& file) {
  if (file.kind() != platform::base::FileKind::Regular) return std::nullopt;
  const std::int64_t size = file.size();
  if (size <= 0) return std::nullopt;
  return static_cast<std::uint64_t>(size);
}
} // namespace

FileSource::FileSource(platform::base::BinaryFile& file) : file_(file), size_(sizeOf(file)) {}

ByteString FileSource::next() {
  if (!buffer_) buffer_ = std::make_shared_for_overwrite<Byte[]>(defaultChunkSize);
  const std::size_t n = file_.readSome({buffer_.get(), defaultChunkSize});
  if (n == 0) return {};
  read_ += n;
  // A short read (a pipe or socket fed a little at a time) is copied out, so that what is decoded
  // from it keeps its own bytes alive and not a whole chunk; the buffer then takes the next read.
  if (n < shortRead) return ByteString(std::span<const Byte>(buffer_.get(), n));
  const Byte* data = buffer_.get();
  return ByteString(std::move(buffer_), data, n);
}

std::optional<std::uint64_t> FileSource::sizeBound() const {
  if (!size_ || read_ > *size_) return std::nullopt;
  return *size_ - read_;
}

} // namespace binaryfront
