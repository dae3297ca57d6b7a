/*
 * Turns the output of a builder or write function into chunks, gathered in memory or written to a
 * file. A BufferWriter fills the range it gets from start and asks bufferFull for another when
 * space runs out; the caller ends by passing the writer's last position to finish. In reuse mode a
 * full chunk goes to emit at once; otherwise it waits in kept_ so that takeBack can still undo it.
 */
#include "platform/bytes/chunked_output.h"

#include <algorithm>

namespace platform::bytes {

ChunkingDriver::ChunkingDriver(std::size_t firstSize, std::size_t chunkSize, bool reuseBuffer, Emit emit)
    : firstSize_(std::max<std::size_t>(firstSize, 1)), chunkSize_(std::max<std::size_t>(chunkSize, 1)),
      reuseBuffer_(reuseBuffer), emit_(std::move(emit)) {}

BufferRange ChunkingDriver::start() { return allocate(firstSize_); }

BufferRange ChunkingDriver::allocate(std::size_t size) {
  // Without reuse a new buffer is made each time, because kept_ still holds the old one. With
  // reuse, a larger buffer made for one big request stays, and its whole capacity is handed out
  // again.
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
  if (reuseBuffer_) {
    emitUpTo(position);
    return allocate(std::max(needed, chunkSize_));
  }
  // Room for the chunk kept first, so that a failure changes nothing.
  if (kept_.size() == kept_.capacity()) kept_.reserve(2 * kept_.size() + 8);
  // Holds on to the current storage before allocate replaces buffer_; the entry joins kept_ only
  // once that allocation has succeeded.
  Kept full{buffer_, position, capacity_};
  const BufferRange range = allocate(std::max(needed, chunkSize_));
  kept_.push_back(std::move(full));
  return range;
}

BufferRange ChunkingDriver::takeBack(Byte* position, std::size_t refills) noexcept {
  if (refills == 0) return {position, chunkStart_ + capacity_};
  // The chunk that was current `refills` refills ago: with three kept chunks and refills 2,
  // kept_[1] becomes current again and entries 1 and 2 are dropped, along with the buffer being
  // filled now.
  Kept& into = kept_[kept_.size() - refills];
  buffer_ = std::move(into.buffer);
  capacity_ = into.capacity;
  chunkStart_ = buffer_.get();
  kept_.erase(kept_.end() - static_cast<std::ptrdiff_t>(refills), kept_.end());
  return {position, chunkStart_ + capacity_};
}

void ChunkingDriver::finish(Byte* position) {
  for (const Kept& k : kept_)
    if (k.end > k.buffer.get())
      emit_(ByteString(k.buffer, k.buffer.get(), static_cast<std::size_t>(k.end - k.buffer.get())));
  kept_.clear();
  emitUpTo(position);
  // A second finish at the same position then emits nothing again.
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
