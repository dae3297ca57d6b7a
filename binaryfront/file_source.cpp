#include "binaryfront/file_source.h"

#include <memory>
#include <span>

namespace binaryfront {

using platform::bytes::Byte;
using platform::bytes::ByteString;
using platform::bytes::defaultChunkSize;

FileSource::FileSource(platform::base::BinaryFile& file)
    : file_(file), size_(static_cast<std::uint64_t>(std::max<std::int64_t>(file.size(), 0))) {}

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

std::optional<std::uint64_t> FileSource::sizeBound() const { return size_ > read_ ? size_ - read_ : 0; }

} // namespace binaryfront
