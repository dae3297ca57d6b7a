#pragma once
// How much stack a function uses: it runs on a thread whose stack is a painted block of our own,
// and the deepest byte no longer holding the paint marks the most it used.

#include <pthread.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>

namespace astcodec::testing {

inline constexpr std::uint8_t stackPaint = 0xA5;

// Reads the painted block as plain memory: the frames that ran there are gone, and the sanitizer's
// marks on them mean nothing now.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
inline std::size_t
paintedBytes(const volatile std::uint8_t* block, std::size_t size) {
  std::size_t n = 0;
  while (n < size && block[n] == stackPaint) ++n;
  return n;
}

// The bytes of stack that `body` used, run on a fresh thread with a stack of `stackBytes`.
inline std::size_t stackUsedBy(const std::function<void()>& body, std::size_t stackBytes = std::size_t{64} << 20) {
  void* block = ::mmap(nullptr, stackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (block == MAP_FAILED) throw std::runtime_error("no memory for a measured stack");
  std::memset(block, stackPaint, stackBytes);
  struct Call {
    const std::function<void()>* body;
    std::exception_ptr error;
  } call{&body, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstack(&attributes, block, stackBytes);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes,
      [](void* argument) -> void* {
        auto* c = static_cast<Call*>(argument);
        try {
          (*c->body)();
        } catch (...) {
          c->error = std::current_exception();
        }
        return nullptr;
      },
      &call);
  pthread_attr_destroy(&attributes);
  if (started != 0) {
    ::munmap(block, stackBytes);
    throw std::runtime_error("no thread for a measured stack");
  }
  pthread_join(thread, nullptr);
  const std::size_t used = stackBytes - paintedBytes(static_cast<const std::uint8_t*>(block), stackBytes);
  ::munmap(block, stackBytes);
  if (call.error) std::rethrow_exception(call.error);
  return used;
}

} // namespace astcodec::testing
