#pragma once
// One contiguous output buffer that every encoder of a comparison writes into, reused from run to
// run: its pages are faulted in once, up front, so that no encoder pays for fresh memory and all
// of them write to the same kind of storage. The framework's writers write through its driver,
// stream-based encoders through its stream buffer. It grows (keeping what was written) if an
// encoding outgrows it.

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string_view>

#include "platform/bytes/buffer_writer.h"

namespace bench {

class OutputBuffer final : public platform::bytes::BufferDriver {
public:
  explicit OutputBuffer(std::size_t capacity);

  // A writer at the start of the buffer (what was written before is dropped).
  platform::bytes::BufferWriter writer();
  platform::bytes::BufferRange bufferFull(std::size_t needed, platform::bytes::Byte* position) override;

  // A stream buffer at the start of the buffer (what was written before is dropped).
  std::streambuf& stream();
  // The bytes written through the stream buffer since it was last asked for.
  std::string_view streamed() const noexcept;

private:
  class Stream final : public std::streambuf {
  public:
    explicit Stream(OutputBuffer& owner) noexcept : owner_(owner) {}
    void restart();
    std::string_view written() const noexcept { return {pbase(), static_cast<std::size_t>(pptr() - pbase())}; }

  protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int_type overflow(int_type c) override;

  private:
    OutputBuffer& owner_;
  };

  // Makes room for `needed` more bytes after the first `used` ones; returns the new start.
  platform::bytes::Byte* grow(std::size_t used, std::size_t needed);

  std::unique_ptr<platform::bytes::Byte[]> bytes_;
  std::size_t capacity_;
  Stream stream_{*this};
};

} // namespace bench
