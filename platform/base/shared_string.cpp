/*
 * Manages the memory of strings too long to be held inline. Such a string's block is either an
 * allocation of its own, made by allocate, or a slice of a run that a Batch fills through
 * makeLonger. Blocks count the copies of one string, while a run counts its blocks still in use
 * plus the batch's own share. drop reads the inRun bit of the word to know which memory to give
 * back.
 */
#include "platform/base/shared_string.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace platform::base {

SharedString::Block* SharedString::allocate(std::string_view text) {
  // Block keeps the size in 32 bits, so a longer text would be recorded with a truncated length.
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("SharedString too long");
  void* memory = ::operator new(sizeof(Block) + text.size());
  Block* b = ::new (memory) Block{{1}, static_cast<std::uint32_t>(text.size())};
  std::memcpy(static_cast<char*>(memory) + sizeof(Block), text.data(), text.size());
  return b;
}

// A batch's run: its count of holders, then its strings.
struct SharedString::Run {
  std::atomic<std::uint64_t> holders;
};

void SharedString::drop(std::uintptr_t word) noexcept {
  Block* b = reinterpret_cast<Block*>(word & ~inRun);
  // Acquire-release ordering makes the other threads' use of the block happen before the last
  // holder frees it.
  if (b->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if ((word & inRun) == 0) {
    destroy(b);
    return;
  }
  Run* run = nullptr;
  std::memcpy(&run, reinterpret_cast<const char*>(b) - sizeof run, sizeof run);
  if (run->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    run->~Run();
    ::operator delete(run);
  }
}

SharedString SharedString::Batch::makeLonger(std::string_view text) {
  if (text.size() > maxInRun) return SharedString(text);
  // The run's address, the block's header and the bytes, in whole words.
  const std::size_t n = text.size();
  // Rounds up to a multiple of 8 so that the next string starts aligned: n = 10 gives 33, cut to
  // 32. The largest, n = 256, takes 272 bytes and so fits even the first run of 512.
  const std::size_t bytes = (2 * sizeof(std::uint64_t) + n + 7) & ~std::size_t{7};
  // Before the first run both pointers are null, so the room is 0 and a run is started here.
  if (bytes > static_cast<std::size_t>(end_ - next_)) [[unlikely]]
    startRun();
  char* at = next_;
  next_ += bytes;
  ++made_;
  std::memcpy(at, &run_, sizeof run_);
  Block* b = ::new (at + sizeof(std::uint64_t)) Block{{1}, static_cast<std::uint32_t>(n)};
  char* chars = at + 2 * sizeof(std::uint64_t);
  // The inline case took up to 7 bytes, so n is at least 8 and neither copy leaves the text. For n
  // = 10 they cover bytes 0-7 and 2-9.
  if (n <= 16) { // most names: two overlapping words rather than a call
    std::memcpy(chars, text.data(), 8);
    std::memcpy(chars + n - 8, text.data() + n - 8, 8);
  } else {
    std::memcpy(chars, text.data(), n);
  }
  return SharedString(reinterpret_cast<std::uintptr_t>(b) | inRun, Adopt{});
}

void SharedString::Batch::leaveRun() noexcept {
  if (run_ == nullptr) return;
  // With 3 strings made and 1 dropped the count is bias - 1, and taking bias - 3 leaves 2, the
  // strings still alive. Had all 3 gone, the count would equal the amount taken, and the batch
  // frees the run itself.
  if (run_->holders.fetch_sub(bias - made_, std::memory_order_acq_rel) == bias - made_) {
    run_->~Run();
    ::operator delete(run_);
  }
  run_ = nullptr;
  next_ = end_ = nullptr;
}

void SharedString::Batch::startRun() {
  static_assert(sizeof(Run) == sizeof(std::uint64_t) && alignof(Run) <= alignof(std::max_align_t));
  // Allocates before leaving the old run, so that a throwing allocation leaves the batch as it
  // was.
  void* memory = ::operator new(nextRunBytes_);
  leaveRun();
  run_ = ::new (memory) Run{{bias}};
  made_ = 0;
  next_ = static_cast<char*>(memory) + sizeof(Run);
  end_ = static_cast<char*>(memory) + nextRunBytes_;
  nextRunBytes_ = nextRunBytes_ < maxRunBytes ? 2 * nextRunBytes_ : maxRunBytes;
}

void SharedString::destroy(Block* b) noexcept {
  b->~Block();
  ::operator delete(b);
}

std::ostream& operator<<(std::ostream& os, const SharedString& s) { return os << s.view(); }

} // namespace platform::base
