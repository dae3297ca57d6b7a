#include "binaryfront/file_source.h"

#include <memory>

#include "platform/bytes/chunked_output.h"

namespace binaryfront {

using platform::bytes::Byte;
using platform::bytes::ByteString;
using platform::bytes::defaultChunkSize;

FileSource::FileSource(platform::base::BinaryFile& file)
    : file_(file), size_(static_cast<std::uint64_t>(std::max<std::int64_t>(file.size(), 0))) {}

ByteString FileSource::next() {
  auto storage = std::make_shared_for_overwrite<Byte[]>(defaultChunkSize);
  const std::size_t n = file_.readSome({storage.get(), defaultChunkSize});
  if (n == 0) return {};
  read_ += n;
  const Byte* data = storage.get();
  return ByteString(std::move(storage), data, n);
}

std::optional<std::uint64_t> FileSource::sizeBound() const { return size_ > read_ ? size_ - read_ : 0; }

} // namespace binaryfront
