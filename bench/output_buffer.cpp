/*
 * Keeps one block that is written from its start, through a writer or through a stream's put area.
 * Both work on raw pointers into that block, so use one at a time: growing it for one frees the
 * memory under the other.
 */
#include "bench/output_buffer.h"

#include <algorithm>
#include <cstring>

namespace bench {

using platform::bytes::Byte;

OutputBuffer::OutputBuffer(std::size_t capacity) : bytes_(new Byte[capacity]), capacity_(capacity) {
  std::memset(bytes_.get(), 0, capacity_); // fault every page in now
}

platform::bytes::BufferWriter OutputBuffer::writer() {
  return platform::bytes::BufferWriter(*this, {bytes_.get(), bytes_.get() + capacity_});
}

platform::bytes::BufferRange OutputBuffer::bufferFull(std::size_t needed, Byte* position) {
  Byte* start = grow(static_cast<std::size_t>(position - bytes_.get()), needed);
  return {start + (position - start), bytes_.get() + capacity_};
}

Byte* OutputBuffer::grow(std::size_t used, std::size_t needed) {
  // Doubling keeps repeated growth cheap, and the sum covers one large request: capacity 16 with
  // 10 used and 30 needed gives max(32, 40) = 40.
  const std::size_t capacity = std::max(2 * capacity_, used + needed);
  std::unique_ptr<Byte[]> bigger(new Byte[capacity]);
  std::memcpy(bigger.get(), bytes_.get(), used);
  // The copy has to come first, because this assignment frees the old block.
  bytes_ = std::move(bigger);
  capacity_ = capacity;
  return bytes_.get();
}

std::streambuf& OutputBuffer::stream() {
  stream_.restart();
  return stream_;
}

std::string_view OutputBuffer::streamed() const noexcept { return stream_.written(); }

void OutputBuffer::Stream::restart() {
  char* start = reinterpret_cast<char*>(owner_.bytes_.get());
  setp(start, start + owner_.capacity_);
}

std::streamsize OutputBuffer::Stream::xsputn(const char* s, std::streamsize n) {
  const auto size = static_cast<std::size_t>(n);
  if (static_cast<std::size_t>(epptr() - pptr()) < size) {
    const auto used = static_cast<std::size_t>(pptr() - pbase());
    char* start = reinterpret_cast<char*>(owner_.grow(used, size));
    // setp puts the write position back at the start, so pbump must restore it or the copy below
    // would overwrite earlier output.
    setp(start, start + owner_.capacity_);
    pbump(static_cast<int>(used));
  }
  std::memcpy(pptr(), s, size);
  pbump(static_cast<int>(n));
  return n;
}

OutputBuffer::Stream::int_type OutputBuffer::Stream::overflow(int_type c) {
  // An eof argument brings no character to store, and not_eof reports success.
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  xsputn(&one, 1);
  return c;
}

} // namespace bench
