#pragma once
// The file feed: one read of at most defaultChunkSize bytes per chunk asked for; an empty read is
// the end of input. A read that fills less than half a chunk becomes a chunk of just its bytes, so
// that a slice of it never keeps alive more than twice what was read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/binary_file.h"
#include "platform/bytes/chunked_output.h"
#include "platform/stream/chunk_source.h"

namespace binaryfront {

class FileSource final : public platform::stream::ChunkSource {
public:
  explicit FileSource(platform::base::BinaryFile& file);
  platform::bytes::ByteString next() override;
  // A regular file's size when opened, less what was read: bounds reservations only. None when the
  // file gave no size (a pipe, a socket, a /proc file) or has grown past it since it was opened.
  std::optional<std::uint64_t> sizeBound() const override;

private:
  platform::base::BinaryFile& file_;
  std::optional<std::uint64_t> size_;
  std::uint64_t read_ = 0;
  // Storage of the next read; handed over with a chunk when the read fills at least shortRead bytes.
  std::shared_ptr<platform::bytes::Byte[]> buffer_;
  static constexpr std::size_t shortRead = platform::bytes::defaultChunkSize / 2;
};

} // namespace binaryfront
