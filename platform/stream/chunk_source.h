#pragma once
// Where a Reader gets its input from: strict chunks, one per request, until an empty chunk marks
// the end of input.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bytes/byte_string.h"
#include "platform/bytes/lazy_byte_string.h"

namespace platform::stream {

class ChunkSource {
public:
  virtual ~ChunkSource() = default;
  // The next chunk; an empty one means end of input. The reader never asks again after that.
  virtual platform::bytes::ByteString next() = 0;
  // An upper bound on the bytes still to come, when the source knows one. Readers use it only to
  // bound what they reserve up front, never to decide success or failure.
  virtual std::optional<std::uint64_t> sizeBound() const { return std::nullopt; }
  // Appends the chunks not yet handed out, when they exist already (an in-memory source).
  virtual void appendUnread(platform::bytes::LazyByteString&) const {}
};

// The chunks of a lazy byte string, in order. A string of one chunk (the usual input in memory) is
// held as that chunk alone, so that making the source allocates nothing.
class LazySource final : public ChunkSource {
public:
  explicit LazySource(const platform::bytes::LazyByteString& input);
  platform::bytes::ByteString next() override;
  std::optional<std::uint64_t> sizeBound() const override { return unread_; }
  void appendUnread(platform::bytes::LazyByteString& out) const override;

private:
  platform::bytes::ByteString only_;     // the one chunk of a string of one chunk, until handed out
  platform::bytes::LazyByteString many_; // a string of several chunks
  std::size_t index_ = 0;                // of the next chunk of many_
  std::uint64_t unread_ = 0;
};

} // namespace platform::stream
