/*
 * Every operator new here ends in allocate or allocateAligned, while GMP gets its own allocate,
 * reallocate and free functions once countGmpAllocations has installed them. Each request passes
 * its size to count, which adds to totals kept per thread, and only while a scope is open. The
 * totals are never reset: a CountingScope copies them when it starts and reports the difference,
 * which lets scopes nest. All blocks come from malloc, realloc or aligned_alloc, so every delete
 * form and gmpFree can hand them to std::free.
 */
#include "bench/counting_allocator.h"

#include <cstdlib>
#include <gmp.h>
#include <new>

namespace bench {

namespace {

thread_local AllocationCount counts;
thread_local bool counting = false;

void count(std::size_t bytes) noexcept {
  if (!counting) [[likely]]
    return;
  ++counts.allocations;
  counts.bytes += bytes;
}

void* allocate(std::size_t bytes) {
  // Counting before the loop records a request once, however often the new-handler makes it retry.
  count(bytes);
  for (;;) {
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* allocateAligned(std::size_t bytes, std::align_val_t alignment) {
  count(bytes);
  const auto a = static_cast<std::size_t>(alignment);
  // aligned_alloc is given a multiple of the alignment: 20 bytes at alignment 16 become 32, though
  // 20 are counted.
  const std::size_t rounded = (bytes + a - 1) / a * a;
  for (;;) {
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* gmpAllocate(std::size_t bytes) {
  count(bytes);
  void* p = std::malloc(bytes);
  if (p == nullptr) std::abort(); // GMP has no way to report a failed allocation
  return p;
}

// A reallocation counts as an allocation of the new size.
void* gmpReallocate(void* old, std::size_t, std::size_t bytes) {
  count(bytes);
  void* p = std::realloc(old, bytes);
  if (p == nullptr) std::abort();
  return p;
}

void gmpFree(void* p, std::size_t) { std::free(p); }

} // namespace

// outer_ is set from counting before the body turns it on, so only the outermost scope on a thread
// gets true.
CountingScope::CountingScope() noexcept : start_(counts), outer_(!counting) { counting = true; }

CountingScope::~CountingScope() {
  // An inner scope leaves counting on for the one around it, so scopes must end in reverse order,
  // on the thread that opened them.
  if (outer_) counting = false;
}

AllocationCount CountingScope::count() const noexcept {
  return {counts.allocations - start_.allocations, counts.bytes - start_.bytes};
}

void countGmpAllocations() { mp_set_memory_functions(&gmpAllocate, &gmpReallocate, &gmpFree); }

} // namespace bench

void* operator new(std::size_t n) { return bench::allocate(n); }
void* operator new[](std::size_t n) { return bench::allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  // A new-handler may throw, and an exception leaving a noexcept function would end the program,
  // so every failure becomes null.
  try {
    return bench::allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void* operator new(std::size_t n, std::align_val_t a) { return bench::allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return bench::allocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return bench::allocateAligned(n, a);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& tag) noexcept {
  return operator new(n, a, tag);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
