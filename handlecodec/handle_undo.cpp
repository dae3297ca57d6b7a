#include "handlecodec/handle_undo.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

namespace handlecodec::detail {

namespace {

// Eight bytes as a word whose low byte is the first.
std::uint64_t loadLittle(const Byte* p) noexcept {
  std::uint64_t w;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&w, p, sizeof w);
  } else {
    w = 0;
    for (int i = 7; i >= 0; --i) w = w << 8 | p[i];
  }
  return w;
}

// The first i in [from, n) where a[i] != b[i] (n when none), a word at a time.
std::size_t firstDiffering(const Byte* a, const Byte* b, std::size_t from, std::size_t n) noexcept {
  for (; from + 8 <= n; from += 8)
    if (const std::uint64_t x = loadLittle(a + from) ^ loadLittle(b + from); x != 0)
      return from + static_cast<std::size_t>(std::countr_zero(x)) / 8;
  while (from < n && a[from] == b[from]) ++from;
  return from;
}

// The first i in [from, n) where a[i] == b[i] (n when none), a word at a time: a word of
// differing bytes has no zero byte in a ^ b.
std::size_t firstEqual(const Byte* a, const Byte* b, std::size_t from, std::size_t n) noexcept {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t highs = 0x8080808080808080u;
  for (; from + 8 <= n; from += 8) {
    const std::uint64_t x = loadLittle(a + from) ^ loadLittle(b + from);
    // The lowest flagged byte is the first zero byte of x (a borrow flags only bytes above one).
    if (const std::uint64_t zeroBytes = (x - ones) & ~x & highs; zeroBytes != 0)
      return from + static_cast<std::size_t>(std::countr_zero(zeroBytes)) / 8;
  }
  while (from < n && a[from] != b[from]) ++from;
  return from;
}

// Stores into `live` the bytes of `saved` that differ from it, run by run, and no other byte:
// bytes that no write changed may be read meanwhile on another thread (a deferred value forced
// while its owner writes elsewhere), and storing even their own value back would race with it.
void putBackChanged(Byte* live, const Byte* saved, std::size_t n) noexcept {
  for (std::size_t at = firstDiffering(live, saved, 0, n); at < n;) {
    const std::size_t end = firstEqual(live, saved, at, n);
    std::memcpy(live + at, saved + at, end - at);
    at = firstDiffering(live, saved, end, n);
  }
}

// The same against zeros: only bytes that are not zero are zeroed.
void zeroChanged(Byte* live, std::size_t n) noexcept {
  static constexpr Byte zeros[1024] = {};
  for (std::size_t at = 0; at < n; at += sizeof zeros) putBackChanged(live + at, zeros, std::min(sizeof zeros, n - at));
}

// What an undo saves at once: at least `leastStretch` bytes, and at least a quarter of what it saved
// before. Once some of the items it was told of are written, it saves on to where the rest would
// end were they as long on average, and a sixteenth more, but never more than four times what it
// saved before; so a list of alike elements saves about 1.06 times what it writes over, in
// stretches of 128, 512, 2,560, 12,800 bytes and so on, then the rest (about 1 + log5(n / 128) for
// n bytes), and a long list of others about a quarter more than it writes over.
constexpr std::int64_t leastStretch = 128;
// Stretches are copied into blocks: the first of 1 KiB in all, which the allocator hands out from
// its per-thread cache and of which a short list touches only what it saves; each later one holds
// at least as much as was saved before it, so that the number of allocations grows with log(n).
// The first block of an undo inside another holds just its stretch, so that nested lists hold
// little between them.
constexpr std::int64_t firstBlock = 1024;
} // namespace

HandleUndo::HandleUndo(const BinHandle& h, std::size_t items)
    : live_(h.store_), cursorCell_(h.off_), cursor_(*h.off_), saved_(*h.store_),
      mark_(std::min(saved_.written, saved_.capacity)), savedEnd_(cursor_), outer_(h.store_->undo), items_(items) {
  // Every undo is told of the blocks handed out; only one below the mark saves bytes, since from
  // the mark on bytes are zero and are put back by zeroing them.
  live_->undo = this;
  if (cursor_ < mark_) live_->writeEnd = std::min(live_->writeEnd, cursor_);
}

HandleUndo::~HandleUndo() {
  while (blocks_ != nullptr) {
    SavedBlock* const next = blocks_->next;
    ::operator delete(blocks_);
    blocks_ = next;
  }
  if (live_->undo != this) return;
  live_->undo = outer_;
  live_->writeEnd = writeEndOf(*live_);
}

void HandleUndo::restore() noexcept {
  BinHandle::Store& live = *live_;
  // Bytes of the old buffer only: a buffer grown into since is dropped, but for the bytes before
  // the start (below the mark) that writes changed in it, which are the handle's and stay.
  Byte* const base = saved_.buffer.get();
  if (live.buffer != saved_.buffer)
    putBackChanged(base, live.buffer.get(), static_cast<std::size_t>(std::min(cursor_, mark_)));
  const Int reached = std::min(live.written, saved_.capacity);
  if (reached > mark_) zeroChanged(base + mark_, static_cast<std::size_t>(reached - mark_));
  for (SavedBlock* b = blocks_; b != nullptr; b = b->next)
    putBackChanged(base + b->from, b->bytes(), static_cast<std::size_t>(b->size));
  HandleUndo* const innermost = live.undo;
  live = saved_;
  // A block handed out meanwhile is still its holder's to store into.
  live.written = std::max(saved_.written, handedOut_);
  live.undo = innermost;
  live.writeEnd = writeEndOf(live);
  *cursorCell_ = cursor_;
}

void HandleUndo::reach(BinHandle::Store& store, Int end) {
  for (HandleUndo* u = store.undo; u != nullptr; u = u->outer_)
    if (u->saved_.buffer == store.buffer) u->saveUpTo(store, end);
  store.writeEnd = writeEndOf(store);
}

void HandleUndo::handOut(BinHandle::Store& store, Int end) {
  reach(store, end);
  for (HandleUndo* u = store.undo; u != nullptr; u = u->outer_)
    if (u->saved_.buffer == store.buffer) u->handedOut_ = std::max(u->handedOut_, end);
}

void HandleUndo::saveUpTo(const BinHandle::Store& store, Int end) {
  const Int target = std::min(end, mark_);
  if (target <= savedEnd_) return;
  const std::int64_t saved = savedEnd_ - cursor_;
  std::int64_t stretch = std::max(leastStretch, saved / 4);
  if (done_ > 0 && done_ < items_) {
    // In floating point, and bounded by the mark before it becomes an integer again.
    const double reached = static_cast<double>(std::int64_t{target} - cursor_);
    const double projected = reached * static_cast<double>(items_) / static_cast<double>(done_) * (17.0 / 16.0);
    const auto end = static_cast<std::int64_t>(std::min(projected, static_cast<double>(mark_ - cursor_)));
    stretch = std::max(stretch, std::min(end - saved, 4 * saved));
  }
  const auto to = static_cast<Int>(std::min<std::int64_t>(mark_, std::max<std::int64_t>(target, savedEnd_ + stretch)));
  while (savedEnd_ < to) {
    if (blocks_ == nullptr || blocks_->size == blocks_->room) {
      const std::int64_t header = sizeof(SavedBlock);
      const std::int64_t least = blocks_ != nullptr  ? std::int64_t{savedEnd_} - cursor_
                                 : outer_ == nullptr ? firstBlock - header
                                                     : 0;
      const auto room = static_cast<Int>(std::max<std::int64_t>(least, to - savedEnd_));
      blocks_ = new (::operator new(sizeof(SavedBlock) + static_cast<std::size_t>(room)))
          SavedBlock{blocks_, savedEnd_, 0, room};
    }
    SavedBlock& block = *blocks_;
    const Int n = std::min(to - savedEnd_, block.room - block.size);
    std::memcpy(block.bytes() + block.size, store.buffer.get() + savedEnd_, static_cast<std::size_t>(n));
    block.size += n;
    savedEnd_ += n;
  }
}

Int HandleUndo::writeEndOf(const BinHandle::Store& store) noexcept {
  Int end = store.capacity;
  for (const HandleUndo* u = store.undo; u != nullptr; u = u->outer_)
    if (u->saved_.buffer == store.buffer && u->savedEnd_ < u->mark_) end = std::min(end, u->savedEnd_);
  return end;
}

} // namespace handlecodec::detail
