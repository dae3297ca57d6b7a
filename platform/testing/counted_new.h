#pragma once
// The global operator new and delete of a test program, replaced to count allocations, their
// bytes and releases, and to fail one chosen allocation. Include this header in exactly one
// source file of the program.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace platform::testing {
inline long allocations = 0;
inline long releases = 0;
// The bytes the allocations that succeeded asked for, all told.
inline std::size_t allocatedBytes = 0;
// The value of `allocations` at which operator new fails, once; -1 for none.
inline long failingAllocation = -1;
} // namespace platform::testing

// GCC sees malloc'd memory released by the replaced operator delete and would warn.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (++platform::testing::allocations == platform::testing::failingAllocation) return nullptr;
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p != nullptr) platform::testing::allocatedBytes += size;
  return p;
}
void* operator new(std::size_t size) {
  if (void* p = operator new(size, std::nothrow)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  platform::testing::releases += p != nullptr ? 1 : 0;
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
