#pragma once
// The heap bytes the program holds now, from the allocator in use: glibc's malloc, or the
// sanitizer runtime's own allocator under AddressSanitizer and ThreadSanitizer. Tests compare two
// readings to see what a call keeps alive.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BINKIT_HEAP_BYTES_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BINKIT_HEAP_BYTES_FROM_SANITIZER 1
#endif
#endif

#ifdef BINKIT_HEAP_BYTES_FROM_SANITIZER
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace platform::testing {

inline std::size_t heapBytesInUse() {
#ifdef BINKIT_HEAP_BYTES_FROM_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// What the heap holds beyond `before` (0 when it holds less).
inline std::size_t heapBytesAddedSince(std::size_t before) {
  const std::size_t now = heapBytesInUse();
  return now > before ? now - before : 0;
}

} // namespace platform::testing
