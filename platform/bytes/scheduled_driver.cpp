/*
 * Runs a write function over buffers whose sizes follow a given cycle, and keeps both the bytes
 * and a log of the requests. start must come first, as it supplies the first buffer; bufferFull
 * then saves what was written, logs the request and moves on, and finish saves the rest.
 * runScheduled does these steps in order.
 */
#include "platform/bytes/scheduled_driver.h"

#include <algorithm>

namespace platform::bytes {

ScheduledDriver::ScheduledDriver(std::vector<std::size_t> sizes) : sizes_(std::move(sizes)) {
  if (sizes_.empty()) sizes_.push_back(1);
}

BufferRange ScheduledDriver::next(std::size_t needed) {
  // With sizes {5, 1, 13} and a request for 8 bytes on the second buffer, the size is max(1, 8) =
  // 8, and the next buffer takes its size from 13.
  const std::size_t size = std::max(sizes_[nextSize_++ % sizes_.size()], needed);
  // Storage of exactly `size` bytes, so that AddressSanitizer catches a step writing past its range.
  buffer_ = std::make_shared_for_overwrite<Byte[]>(std::max<std::size_t>(size, 1));
  chunkStart_ = buffer_.get();
  return {chunkStart_, chunkStart_ + size};
}

BufferRange ScheduledDriver::start() { return next(0); }

void ScheduledDriver::keep(Byte* position) {
  if (position > chunkStart_)
    out_.append(ByteString(buffer_, chunkStart_, static_cast<std::size_t>(position - chunkStart_)));
}

BufferRange ScheduledDriver::bufferFull(std::size_t needed, Byte* position) {
  keep(position);
  // Logged after keep, so that the position counts the bytes just saved.
  requests_.push_back({needed, out_.size()});
  return next(needed);
}

LazyByteString ScheduledDriver::finish(Byte* position) {
  keep(position);
  chunkStart_ = position;
  return out_;
}

ScheduledRun runScheduled(const std::vector<std::size_t>& sizes, const std::function<void(BufferWriter&)>& write) {
  ScheduledDriver driver(sizes);
  BufferWriter writer(driver, driver.start());
  write(writer);
  ScheduledRun run;
  run.bytes = driver.finish(writer.position());
  run.requests = driver.requests();
  return run;
}

ScheduledRun runScheduled(const std::vector<std::size_t>& sizes, const Builder& builder) {
  return runScheduled(sizes, [&](BufferWriter& w) { builder.run(w); });
}

} // namespace platform::bytes
