/*
 * Presents input that arrives in chunks as one run of bytes. Reads are served from the current
 * chunk, between cur_ and end_; when it is too short, gather brings in the next chunk or joins
 * several. The unused part of a split chunk waits in pending_, which nextChunk empties before it
 * asks the source. Reservations are bounded by the input left and a budget, so that a huge count
 * in the input cannot by itself claim the memory.
 */
#include "platform/stream/reader.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace platform::stream {

using platform::bytes::ByteString;
using platform::bytes::LazyByteString;

namespace {
// What a join reserves up front beyond the bytes at hand when the source gives no size bound.
constexpr std::uint64_t unboundedReserve = 64 * 1024;
constexpr std::uint64_t unknownBound = std::numeric_limits<std::uint64_t>::max();
} // namespace

Reader::Reader(const LazyByteString& input) : ownSource_(std::in_place, input) { source_ = &*ownSource_; }

ByteString Reader::nextChunk() {
  if (!pending_.empty()) {
    ByteString chunk = std::move(pending_.back());
    pending_.pop_back();
    return chunk;
  }
  // Once the source has returned an empty chunk it is not asked again.
  if (ended_) return {};
  ByteString chunk = source_->next();
  if (chunk.empty()) ended_ = true;
  return chunk;
}

void Reader::makeCurrent(ByteString chunk) noexcept {
  // Must come first: the offset reached in the old chunk becomes the base of the new one.
  base_ = offset();
  chunk_ = std::move(chunk);
  begin_ = cur_ = chunk_.data();
  end_ = begin_ + chunk_.size();
}

// Makes n unconsumed bytes contiguous in the current chunk, or returns false when the input ends
// first.
bool Reader::gather(std::size_t n) {
  if (cur_ == end_) {
    // The usual case at a chunk break: the next chunk alone holds the bytes, and nothing is copied.
    ByteString next = nextChunk();
    if (next.empty()) return false;
    makeCurrent(std::move(next));
    if (available() >= n) return true;
  }
  // Join the rest of the current chunk with as much of the following chunks as the read needs.
  const std::uint64_t bound = remainingBound();
  const std::uint64_t limit = bound == unknownBound ? available() + unboundedReserve : bound;
  std::vector<Byte> joined;
  // With 4 bytes at hand and no size bound, a length of a billion reserves only 65540 bytes; the
  // vector grows further only as input arrives.
  joined.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, limit)));
  joined.insert(joined.end(), cur_, end_);
  bool complete = true;
  while (joined.size() < n) {
    ByteString next = nextChunk();
    if (next.empty()) {
      complete = false;
      break;
    }
    const std::size_t part = std::min(n - joined.size(), next.size());
    joined.insert(joined.end(), next.data(), next.data() + part);
    // With 4 bytes at hand and n = 10, a next chunk of 16 gives 6 bytes and its last 10 wait here.
    if (part < next.size()) pending_.push_back(next.drop(part));
  }
  auto storage = std::make_shared<std::vector<Byte>>(std::move(joined));
  const Byte* data = storage->data();
  const std::size_t size = storage->size();
  // Whether complete or not, every gathered byte stays unconsumed input.
  makeCurrent(ByteString(std::move(storage), data, size));
  return complete;
}

ByteString Reader::readByteString(std::size_t n) {
  if (available() < n && !gather(n)) fail(messages::endOfInput);
  // Taken after gather, which may have replaced chunk_ and cur_.
  ByteString bytes = chunk_.slice(static_cast<std::size_t>(cur_ - chunk_.data()), n);
  cur_ += n;
  return bytes;
}

// May make the next chunk current, but consumes nothing.
bool Reader::atEnd() {
  if (cur_ != end_) return false;
  ByteString next = nextChunk();
  if (next.empty()) return true;
  makeCurrent(std::move(next));
  return false;
}

void Reader::fail(std::string_view message) const { throw DecodeFailure{offset(), std::string(message)}; }

LazyByteString Reader::remaining() const {
  LazyByteString out;
  if (cur_ != end_) out.append(chunk_.slice(static_cast<std::size_t>(cur_ - chunk_.data()), available()));
  // Backwards, because nextChunk takes from the back of pending_.
  for (auto chunk = pending_.rbegin(); chunk != pending_.rend(); ++chunk) out.append(*chunk);
  if (!ended_) source_->appendUnread(out);
  return out;
}

std::uint64_t Reader::remainingBound() const noexcept {
  std::uint64_t bound = available();
  for (const ByteString& chunk : pending_) bound += chunk.size();
  if (ended_) return bound;
  const std::optional<std::uint64_t> rest = source_->sizeBound();
  // Compared by subtraction so that the sum cannot overflow; a sum too large counts as unknown.
  if (!rest || *rest > unknownBound - bound) return unknownBound;
  return bound + *rest;
}

// Divides by bytesEach, which must not be 0.
std::size_t Reader::reservationBeyondTheChunk(std::uint64_t count, std::size_t minSize,
                                              std::size_t bytesEach) const noexcept {
  const std::uint64_t inputLeft = remainingBound();
  return static_cast<std::size_t>(std::min<std::uint64_t>(
      platform::base::reservationFor(count, inputLeft, minSize, bytesEach), budgetLeft() / bytesEach));
}

// Returns the new total of elements to have room for; size must not exceed count, or the
// subtraction wraps.
std::size_t Reader::Reservation::grow(std::size_t size, std::uint64_t count, std::size_t minSize,
                                      std::size_t elementBytes) noexcept {
  // The elements read are no longer ahead of the input: their room returns to the budget first.
  reader_.reservedAhead_ -= bytes_;
  bytes_ = 0;
  const std::size_t bytesEach = std::max<std::size_t>(elementBytes, 1);
  const std::uint64_t left = count - size;
  const std::uint64_t inputLeft = reader_.remainingBound();
  const std::uint64_t ahead =
      std::min({left, inputLeft / std::max<std::size_t>(minSize, 1), reader_.budgetLeft() / bytesEach});
  const std::uint64_t doubling = std::min<std::uint64_t>(left, std::max<std::size_t>(size, 1));
  // With 100 of 1000 elements read, input for 10 more gives 200 by doubling, charging nothing to
  // the budget. Input for 500 more, if the budget allows, gives 600 and charges those 500.
  if (ahead <= doubling) return static_cast<std::size_t>(size + doubling);
  bytes_ = ahead * bytesEach;
  reader_.reservedAhead_ += bytes_;
  return static_cast<std::size_t>(size + ahead);
}

} // namespace platform::stream
