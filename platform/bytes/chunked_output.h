#pragma once
// Drivers that run a builder into chunks: a lazy byte string in memory, or a file written one full
// chunk at a time so that memory stays bounded by a chunk.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/binary_file.h"
#include "platform/bytes/builder.h"
#include "platform/bytes/lazy_byte_string.h"

namespace platform::bytes {

// Chunk sizes of the conversion: a small first chunk, then default-sized ones.
inline constexpr std::size_t smallChunkSize = 4 * 1024 - 16;
inline constexpr std::size_t defaultChunkSize = 32 * 1024 - 16;

// Runs `write(writer)` with a writer whose full chunks are handed to `emit` in order.
// `reuseBuffer` lets the driver write the next chunk into the same storage once `emit` returned
// (for sinks that copy the bytes out, such as files), each chunk as soon as it is full. Otherwise
// every chunk is emitted by finish, so that the writer can take back bytes across chunks
// (takesBack): a refused list leaves nothing, however many chunks it filled.
class ChunkingDriver final : public BufferDriver {
public:
  using Emit = std::function<void(ByteString)>;
  ChunkingDriver(std::size_t firstSize, std::size_t chunkSize, bool reuseBuffer, Emit emit);
  BufferRange start();
  BufferRange bufferFull(std::size_t needed, Byte* position) override;
  bool takesBack() const noexcept override { return !reuseBuffer_; }
  BufferRange takeBack(Byte* position, std::size_t refills) noexcept override;
  // Emits what was written before `position`.
  void finish(Byte* position);

private:
  // A full chunk kept until finish: its storage and where its bytes end.
  struct Kept {
    std::shared_ptr<Byte[]> buffer;
    Byte* end;
    std::size_t capacity;
  };

  void emitUpTo(Byte* position);
  BufferRange allocate(std::size_t size);

  std::size_t firstSize_;
  std::size_t chunkSize_;
  bool reuseBuffer_;
  Emit emit_;
  std::shared_ptr<Byte[]> buffer_;
  std::size_t capacity_ = 0;
  Byte* chunkStart_ = nullptr;
  std::vector<Kept> kept_;
};

// Runs `write` on a writer over chunks of the given sizes and gathers them.
LazyByteString toLazyByteStringWith(std::size_t firstSize, std::size_t chunkSize,
                                    const std::function<void(BufferWriter&)>& write);
LazyByteString toLazyByteString(const Builder& builder);

// Writes each full chunk to `file` as soon as it is full; the rest when `write` returns.
void writeToFile(base::BinaryFile& file, const std::function<void(BufferWriter&)>& write);
void writeToFile(base::BinaryFile& file, const Builder& builder);

} // namespace platform::bytes
