#pragma once
// The file feed: one read of at most defaultChunkSize bytes per chunk asked for; an empty read is
// the end of input.

#include <cstdint>
#include <optional>

#include "platform/base/binary_file.h"
#include "platform/stream/chunk_source.h"

namespace binaryfront {

class FileSource final : public platform::stream::ChunkSource {
public:
  explicit FileSource(platform::base::BinaryFile& file);
  platform::bytes::ByteString next() override;
  // The file's size when opened, less what was read: bounds reservations only.
  std::optional<std::uint64_t> sizeBound() const override;

private:
  platform::base::BinaryFile& file_;
  std::uint64_t size_;
  std::uint64_t read_ = 0;
};

} // namespace binaryfront
