/*
 * Recycles default-sized chunks through one process-wide free list guarded by a mutex.
 * chunkStorage draws a block from the list and ties it to a deleter that offers it back on last
 * release; other sizes, and every size while the limit is zero, use ordinary shared storage.
 */
#include "platform/bytes/chunk_cache.h"

#include <mutex>
#include <vector>

#include "platform/bytes/chunked_output.h"

namespace platform::bytes {

namespace {

constexpr bool addressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
  return __has_feature(address_sanitizer);
#else
  return false;
#endif
}
constexpr std::size_t defaultLimit = addressSanitizer() ? 0 : std::size_t{64} << 20;

class ChunkCache {
public:
  // A free block, a new one while caching is on, or null when it is off.
  Byte* take() {
    {
      // The lock covers the list only; the inner scope ends before a new block is allocated.
      const std::lock_guard lock(mutex_);
      if (limit_ == 0) return nullptr;
      if (!free_.empty()) {
        // The block released last is reused first, as its memory is the likeliest to be still in
        // the processor's caches.
        Byte* block = free_.back();
        free_.pop_back();
        return block;
      }
    }
    return new Byte[defaultChunkSize];
  }
  void give(Byte* block) noexcept {
    {
      const std::lock_guard lock(mutex_);
      // The incoming block is counted before it is kept, so a limit of two and a half chunks holds
      // two, and a limit of zero holds none. Room is reserved first so that push_back cannot throw
      // inside this noexcept function.
      if ((free_.size() + 1) * defaultChunkSize <= limit_ && reserve()) {
        free_.push_back(block);
        return;
      }
    }
    delete[] block;
  }
  void setLimit(std::size_t bytes) {
    // Surplus blocks are collected under the lock and freed after it. Blocks in use are not
    // touched; they meet the new limit when they are given back.
    std::vector<Byte*> released;
    {
      const std::lock_guard lock(mutex_);
      limit_ = bytes;
      while (free_.size() * defaultChunkSize > limit_) {
        released.push_back(free_.back());
        free_.pop_back();
      }
    }
    for (Byte* block : released) delete[] block;
  }
  std::size_t limit() noexcept {
    const std::lock_guard lock(mutex_);
    return limit_;
  }
  std::size_t bytes() noexcept {
    const std::lock_guard lock(mutex_);
    return free_.size() * defaultChunkSize;
  }

private:
  // Room for one more pointer in the free list without throwing from a deleter.
  bool reserve() noexcept {
    if (free_.size() < free_.capacity()) return true;
    try {
      // Grows geometrically: a full list of 16 pointers gets room for 48. On failure the caller
      // frees the block instead of keeping it.
      free_.reserve(free_.size() * 2 + 16);
      return true;
    } catch (...) {
      return false;
    }
  }

  std::mutex mutex_;
  std::vector<Byte*> free_;
  std::size_t limit_ = defaultLimit;
};

// Never destroyed: byte strings released during static destruction still give their blocks back.
ChunkCache& cache() {
  static ChunkCache* const instance = new ChunkCache;
  return *instance;
}

struct GiveBack {
  void operator()(Byte* block) const noexcept { cache().give(block); }
};

} // namespace

std::shared_ptr<Byte[]> chunkStorage(std::size_t size) {
  if (size == defaultChunkSize) {
    if (Byte* block = cache().take()) {
      try {
        return std::shared_ptr<Byte[]>(block, GiveBack{});
      } catch (...) {
        cache().give(block);
        throw;
      }
    }
  }
  return std::make_shared_for_overwrite<Byte[]>(size);
}

std::size_t cachedChunkSize() noexcept { return defaultChunkSize; }
void setChunkCacheLimit(std::size_t bytes) { cache().setLimit(bytes); }
std::size_t chunkCacheLimit() noexcept { return cache().limit(); }
std::size_t chunkCacheBytes() noexcept { return cache().bytes(); }

} // namespace platform::bytes
