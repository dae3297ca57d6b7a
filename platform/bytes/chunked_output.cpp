#include "platform/bytes/chunked_output.h"

#include <algorithm>

namespace platform::bytes {

ChunkingDriver::ChunkingDriver(std::size_t firstSize, std::size_t chunkSize, bool reuseBuffer, Emit emit)
    : firstSize_(std::max<std::size_t>(firstSize, 1)), chunkSize_(std::max<std::size_t>(chunkSize, 1)),
      reuseBuffer_(reuseBuffer), emit_(std::move(emit)) {}

BufferRange ChunkingDriver::start() { return allocate(firstSize_); }

BufferRange ChunkingDriver::allocate(std::size_t size) {
  if (!reuseBuffer_ || !buffer_ || capacity_ < size) {
    buffer_ = std::make_shared_for_overwrite<Byte[]>(size);
    capacity_ = size;
  }
  chunkStart_ = buffer_.get();
  return {chunkStart_, chunkStart_ + capacity_};
}

void ChunkingDriver::emitUpTo(Byte* position) {
  if (position > chunkStart_) {
    const auto length = static_cast<std::size_t>(position - chunkStart_);
    emit_(ByteString(buffer_, chunkStart_, length));
  }
}

BufferRange ChunkingDriver::bufferFull(std::size_t needed, Byte* position) {
  emitUpTo(position);
  return allocate(std::max(needed, chunkSize_));
}

void ChunkingDriver::finish(Byte* position) {
  emitUpTo(position);
  chunkStart_ = position;
}

LazyByteString toLazyByteStringWith(std::size_t firstSize, std::size_t chunkSize,
                                    const std::function<void(BufferWriter&)>& write) {
  LazyByteString out;
  ChunkingDriver driver(firstSize, chunkSize, false, [&](ByteString chunk) { out.append(std::move(chunk)); });
  BufferWriter writer(driver, driver.start());
  write(writer);
  driver.finish(writer.position());
  return out;
}

LazyByteString toLazyByteString(const Builder& builder) {
  return toLazyByteStringWith(smallChunkSize, defaultChunkSize, [&](BufferWriter& w) { builder.run(w); });
}

void writeToFile(base::BinaryFile& file, const std::function<void(BufferWriter&)>& write) {
  ChunkingDriver driver(defaultChunkSize, defaultChunkSize, true,
                        [&](const ByteString& chunk) { file.writeAll(chunk.span()); });
  BufferWriter writer(driver, driver.start());
  write(writer);
  driver.finish(writer.position());
}

void writeToFile(base::BinaryFile& file, const Builder& builder) {
  writeToFile(file, [&](BufferWriter& w) { builder.run(w); });
}

} // namespace platform::bytes
