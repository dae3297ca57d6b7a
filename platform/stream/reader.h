#pragma once
// Pull-based incremental input. A Reader reads from its current strict chunk and asks its source
// for the next chunk only when a read needs more bytes, never after the end of input. A value that
// straddles chunks is joined into a buffer of just the bytes it needs; the rest of the last chunk
// stays input. The offset counts the bytes consumed from the start.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/byte_order.h"
#include "platform/base/reservation.h"
#include "platform/base/shared_string.h"
#include "platform/bytes/byte_string.h"
#include "platform/bytes/lazy_byte_string.h"
#include "platform/stream/chunk_source.h"
#include "platform/stream/decode_failure.h"
#include "platform/stream/messages.h"

namespace platform::stream {

using platform::bytes::Byte;

class Reader {
public:
  // Reads a lazy byte string (the reader keeps its own reference to the chunks).
  explicit Reader(const platform::bytes::LazyByteString& input);
  // Reads from `source`, which must outlive the reader.
  explicit Reader(ChunkSource& source) noexcept : source_(&source) {}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  std::int64_t offset() const noexcept { return base_ + (cur_ - begin_); }

  // Fast path: the bytes of the current chunk, without pulling (may be none).
  std::size_t available() const noexcept { return static_cast<std::size_t>(end_ - cur_); }
  const Byte* current() const noexcept { return cur_; }
  // Consumes n <= available() bytes.
  void skip(std::size_t n) noexcept { cur_ += n; }

  // Makes at least n contiguous bytes available, pulling and joining chunks as needed. Returns
  // false at end of input; nothing is consumed then, and every byte gathered stays input.
  bool prefetch(std::size_t n) {
    if (available() >= n) [[likely]]
      return true;
    return gather(n);
  }
  // Consumes exactly n bytes and returns them (contiguous, valid until the next read), or fails
  // with the end-of-input message at the current offset, consuming nothing.
  const Byte* take(std::size_t n) {
    if (available() < n) [[unlikely]] {
      if (!gather(n)) fail(messages::endOfInput);
    }
    const Byte* p = cur_;
    cur_ += n;
    return p;
  }
  Byte readByte() {
    if (cur_ == end_) [[unlikely]] {
      if (!gather(1)) fail(messages::endOfInput);
    }
    return *cur_++;
  }
  // The next byte without consuming it; fails at end of input.
  Byte peekByte() {
    if (cur_ == end_) [[unlikely]] {
      if (!gather(1)) fail(messages::endOfInput);
    }
    return *cur_;
  }
  // An unsigned or signed integer of sizeof(U) bytes, most significant first.
  template <class U> U readBigEndian() {
    static_assert(std::is_integral_v<U>);
    return loadBigEndian<U>(take(sizeof(U)));
  }
  template <class U> static U loadBigEndian(const Byte* p) noexcept { return platform::base::loadBigEndian<U>(p); }
  // The next n bytes as a strict byte string: a slice of the current chunk when it holds them,
  // otherwise one fresh block. Fails past the end like take.
  platform::bytes::ByteString readByteString(std::size_t n);

  // Where the strings this reader decodes are built: its names share runs of memory (see
  // SharedString::Batch).
  platform::base::SharedString::Batch& strings() noexcept { return strings_; }

  // True when no byte remains; pulls a chunk if the current one is used up.
  bool atEnd();
  [[noreturn]] void fail(std::string_view message) const;

  // The unconsumed input: the rest of the current chunk, chunks pulled but not yet read, and for
  // an in-memory source the chunks not yet pulled. Pulls nothing.
  platform::bytes::LazyByteString remaining() const;
  // An upper bound on the bytes still to come (saturating; the maximum when unknown). For bounding
  // reservations only.
  std::uint64_t remainingBound() const noexcept;

  // Nesting guard for recursive decoders: fails with the framework's message at the current
  // offset when more than maxDepth guards are alive.
  class DepthGuard {
  public:
    explicit DepthGuard(Reader& reader) : reader_(reader) {
      if (reader_.depth_ >= maxDepth) [[unlikely]]
        reader_.fail(messages::tooDeep);
      ++reader_.depth_;
    }
    ~DepthGuard() { --reader_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    Reader& reader_;
  };
  static constexpr int maxDepth = 2000;

  // Room a list reader reserves up front for `count` announced elements of at least `minSize` bytes and
  // `elementBytes` of memory each: no more than the remaining input could hold (judged from the current chunk alone
  // when it holds them all), no more than the cap of one list, and within the decode's budget, so that nested lists
  // cannot each reserve for the same bytes: the lists being read reserve together at most reservationBudget bytes
  // plus reservationPerByte for each byte consumed. The room returns to the budget when the scope ends, the list read
  // or failed.
  class Reservation {
  public:
    Reservation(Reader& reader, std::uint64_t count, std::size_t minSize, std::size_t elementBytes) noexcept;
    ~Reservation() { reader_.reservedAhead_ -= bytes_; }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    std::size_t elements() const noexcept { return elements_; }
    // Room for more once the list holds `size` elements, all it had room for: the elements still to come, bounded by
    // the input left and by the budget as the bytes read have raised it, when that is more than doubling the room;
    // otherwise twice the room, as a list grows with its elements. Never beyond `count`; returns the room in
    // elements, more than `size` while `size` < `count`.
    std::size_t grow(std::size_t size, std::uint64_t count, std::size_t minSize, std::size_t elementBytes) noexcept;

  private:
    Reader& reader_;
    std::size_t elements_;
    std::uint64_t bytes_;
  };
  static constexpr std::uint64_t reservationBudget = platform::base::maxReservationBytes;
  static constexpr std::uint64_t reservationPerByte = 16;

private:
  // What the lists being read may still reserve together.
  std::uint64_t budgetLeft() const noexcept;
  // The elements a Reservation gets when the fast test fails: bounded by the whole remaining input, the cap of one
  // list and the budget.
  std::size_t reservationBeyondTheChunk(std::uint64_t count, std::size_t minSize, std::size_t bytesEach) const noexcept;
  bool gather(std::size_t n);
  platform::bytes::ByteString nextChunk();
  void makeCurrent(platform::bytes::ByteString chunk) noexcept;

  std::optional<LazySource> ownSource_;
  ChunkSource* source_ = nullptr;
  bool ended_ = false;
  platform::bytes::ByteString chunk_; // storage of the current bytes
  const Byte* begin_ = nullptr;
  const Byte* cur_ = nullptr;
  const Byte* end_ = nullptr;
  std::int64_t base_ = 0; // offset of begin_
  // Pulled, not yet current, the next one last: empty, it allocates nothing (a deque would, for every reader).
  std::vector<platform::bytes::ByteString> pending_;
  int depth_ = 0;
  std::uint64_t reservedAhead_ = 0; // by the lists being read
  platform::base::SharedString::Batch strings_;
};

inline std::uint64_t Reader::budgetLeft() const noexcept {
  // Offsets past 2^40 bytes change nothing: the budget there exceeds what any one list may reserve.
  constexpr std::uint64_t budgetedOffset = std::uint64_t{1} << 40;
  const auto offsetNow = static_cast<std::uint64_t>(offset());
  const std::uint64_t consumed = offsetNow < budgetedOffset ? offsetNow : budgetedOffset;
  return reservationBudget + reservationPerByte * consumed - reservedAhead_;
}

// Inlined into every list reader, so that the sizes are constants there.
[[gnu::always_inline]] inline Reader::Reservation::Reservation(Reader& reader, std::uint64_t count, std::size_t minSize,
                                                               std::size_t elementBytes) noexcept
    : reader_(reader) {
  // The usual list: a few elements, which the current chunk could hold and the budget affords. Bounding the count
  // first keeps the products below from overflowing.
  // Written without std::min and std::max, which take their arguments by reference: under
  // AddressSanitizer every such argument is a stack slot of its own on the frames of nested lists.
  constexpr std::uint64_t fewElements = 1024;
  const std::size_t bytesEach = elementBytes > 0 ? elementBytes : 1;
  const std::uint64_t budget = reader.budgetLeft();
  const std::uint64_t room =
      budget < platform::base::maxReservationBytes ? budget : platform::base::maxReservationBytes;
  if (count <= fewElements && count * (minSize > 0 ? minSize : 1) <= reader.available() && count * bytesEach <= room)
      [[likely]]
    elements_ = static_cast<std::size_t>(count);
  else
    elements_ = reader.reservationBeyondTheChunk(count, minSize, bytesEach);
  bytes_ = static_cast<std::uint64_t>(elements_) * bytesEach;
  reader.reservedAhead_ += bytes_;
}

} // namespace platform::stream
