#pragma once
// A driver for tests: it hands out buffers of sizes the test chooses (never fewer bytes than a
// request needs) and records every request, so tests can show that the bytes do not depend on
// where buffers break and that each step asks for what it needs.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/bytes/buffer_writer.h"
#include "platform/bytes/builder.h"
#include "platform/bytes/lazy_byte_string.h"

namespace platform::bytes {

struct BufferRequest {
  std::size_t needed;   // bytes the step asked for
  std::size_t position; // output bytes written before the request
  friend bool operator==(const BufferRequest&, const BufferRequest&) = default;
};

class ScheduledDriver final : public BufferDriver {
public:
  // Buffer i has size sizes[i % sizes.size()] (at least the request); the first one is given by start().
  explicit ScheduledDriver(std::vector<std::size_t> sizes);
  BufferRange start();
  BufferRange bufferFull(std::size_t needed, Byte* position) override;
  // The output so far, with what was written before `position` in the current buffer.
  LazyByteString finish(Byte* position);
  const std::vector<BufferRequest>& requests() const noexcept { return requests_; }

private:
  BufferRange next(std::size_t needed);
  void keep(Byte* position);

  std::vector<std::size_t> sizes_;
  std::size_t nextSize_ = 0;
  std::vector<BufferRequest> requests_;
  std::shared_ptr<Byte[]> buffer_;
  Byte* chunkStart_ = nullptr;
  LazyByteString out_;
};

struct ScheduledRun {
  LazyByteString bytes;
  std::vector<BufferRequest> requests;
};

ScheduledRun runScheduled(const std::vector<std::size_t>& sizes, const std::function<void(BufferWriter&)>& write);
ScheduledRun runScheduled(const std::vector<std::size_t>& sizes, const Builder& builder);

} // namespace platform::bytes
