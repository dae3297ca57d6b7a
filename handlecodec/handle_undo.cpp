#include "handlecodec/handle_undo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace handlecodec::detail {

namespace {
// The least stretch an undo saves at once, as the size of its block (1 KiB, which the allocator
// hands out from its per-thread cache); past four of them each stretch is a quarter of what was
// saved before, so a list that writes over n bytes saves at most about n / 4 more than it writes
// over, in a number of saves that grows with log(n). An undo inside another saves less at once,
// so that nested lists hold little between them.
constexpr std::int64_t leastBlock = 1024;
constexpr std::int64_t leastInnerBlock = 128;
} // namespace

HandleUndo::HandleUndo(const BinHandle& h)
    : live_(h.store_), cursorCell_(h.off_), cursor_(*h.off_), saved_(*h.store_),
      mark_(std::min(saved_.written, saved_.capacity)), savedEnd_(cursor_), outer_(h.store_->undo) {
  // From the mark on, bytes are zero and are put back by zeroing them: nothing to save.
  if (cursor_ < mark_) {
    live_->undo = this;
    live_->writeEnd = std::min(live_->writeEnd, cursor_);
  }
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
  // Bytes of the old buffer only: a buffer grown into since is dropped whole.
  Byte* const base = saved_.buffer.get();
  const Int reached = std::min(live.written, saved_.capacity);
  if (reached > mark_) std::memset(base + mark_, 0, static_cast<std::size_t>(reached - mark_));
  for (SavedBlock* b = blocks_; b != nullptr; b = b->next)
    std::memcpy(base + b->from, b->bytes(), static_cast<std::size_t>(b->size));
  HandleUndo* const innermost = live.undo;
  live = saved_;
  live.undo = innermost;
  live.writeEnd = writeEndOf(live);
  *cursorCell_ = cursor_;
}

void HandleUndo::reach(BinHandle::Store& store, Int end) {
  for (HandleUndo* u = store.undo; u != nullptr; u = u->outer_)
    if (u->saved_.buffer == store.buffer) u->saveUpTo(store, end);
  store.writeEnd = writeEndOf(store);
}

void HandleUndo::saveUpTo(const BinHandle::Store& store, Int end) {
  const Int target = std::min(end, mark_);
  if (target <= savedEnd_) return;
  const std::int64_t least =
      (outer_ == nullptr ? leastBlock : leastInnerBlock) - static_cast<std::int64_t>(sizeof(SavedBlock));
  const std::int64_t stretch = std::max<std::int64_t>(least, (savedEnd_ - cursor_) / 4);
  const auto to = static_cast<Int>(std::min<std::int64_t>(mark_, std::max<std::int64_t>(target, savedEnd_ + stretch)));
  const auto size = static_cast<std::size_t>(to - savedEnd_);
  auto* const block = new (::operator new(sizeof(SavedBlock) + size)) SavedBlock{blocks_, savedEnd_, to - savedEnd_};
  std::memcpy(block->bytes(), store.buffer.get() + savedEnd_, size);
  blocks_ = block;
  savedEnd_ = to;
}

Int HandleUndo::writeEndOf(const BinHandle::Store& store) noexcept {
  Int end = store.capacity;
  for (const HandleUndo* u = store.undo; u != nullptr; u = u->outer_)
    if (u->saved_.buffer == store.buffer && u->savedEnd_ < u->mark_) end = std::min(end, u->savedEnd_);
  return end;
}

} // namespace handlecodec::detail
