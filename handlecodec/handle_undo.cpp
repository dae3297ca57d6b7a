#include "handlecodec/handle_undo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace handlecodec::detail {

namespace {
// The first stretch an undo saves; each next one is as long as all saved before, so a list of n
// bytes over written ones takes about log2(n / first stretch) saves. An undo inside another saves
// less at first, so that nested lists hold little between them.
constexpr std::int64_t firstStretch = 1024;
constexpr std::int64_t firstInnerStretch = 128;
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
  if (!old_.empty()) std::memcpy(base + cursor_, old_.data(), old_.size());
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
  const std::int64_t first = outer_ == nullptr ? firstStretch : firstInnerStretch;
  const std::int64_t stretch = std::max<std::int64_t>(first, savedEnd_ - cursor_);
  const auto to = static_cast<Int>(std::min<std::int64_t>(mark_, std::max<std::int64_t>(target, savedEnd_ + stretch)));
  const Byte* const base = store.buffer.get();
  old_.insert(old_.end(), base + savedEnd_, base + to);
  savedEnd_ = to;
}

Int HandleUndo::writeEndOf(const BinHandle::Store& store) noexcept {
  Int end = store.capacity;
  for (const HandleUndo* u = store.undo; u != nullptr; u = u->outer_)
    if (u->saved_.buffer == store.buffer && u->savedEnd_ < u->mark_) end = std::min(end, u->savedEnd_);
  return end;
}

} // namespace handlecodec::detail
