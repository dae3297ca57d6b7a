// Hostile counts: a count of 2^62 or -1 fails at once, and no allocation exceeds what the input
// could hold. This program replaces the global allocator to record the largest single request.
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/testing/stream_expectations.h"

namespace {
std::atomic<std::size_t> largestRequest{0};
std::atomic<bool> recording{false};
} // namespace

// The replacement pairs malloc with free on purpose; once inlined, the compiler sees a new
// expression freed with free and would warn.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (recording.load(std::memory_order_relaxed)) {
    std::size_t seen = largestRequest.load(std::memory_order_relaxed);
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
    }
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace platform::testing;
using namespace platform::stream;
using Bytes = std::vector<Byte>;

// A source that tells nothing about its size, as a pipe would.
class UnsizedSource final : public ChunkSource {
public:
  explicit UnsizedSource(Bytes bytes) : bytes_(std::move(bytes)) {}
  ByteString next() override {
    if (done_) return {};
    done_ = true;
    return ByteString(std::span<const Byte>(bytes_));
  }

private:
  Bytes bytes_;
  bool done_ = false;
};

template <class T> std::size_t largestAllocationDecoding(const Bytes& bytes, bool unsized) {
  largestRequest = 0;
  recording = true;
  bool failed = false;
  if (unsized) {
    UnsizedSource source(bytes);
    Reader r(source);
    failed = runGetOrFail(binaryOf<T>(), r).index() == 0;
  } else {
    failed = runGetOrFail(binaryOf<T>(), chunked(bytes, {3})).index() == 0;
  }
  recording = false;
  EXPECT_TRUE(failed);
  return largestRequest;
}

template <class T> void expectBounded(std::int64_t count) {
  const Bytes bytes = concat(count8(count), Bytes(40, 1));
  for (bool unsized : {false, true}) {
    // The limit leaves room for the runner's own small objects and the bounded up-front
    // reservation of an unsized source, but not for anything the count would size.
    EXPECT_LT(largestAllocationDecoding<T>(bytes, unsized), 128u * 1024)
        << "count " << count << (unsized ? " unsized" : "");
  }
}

TEST(HostileInput, HugeOrNegativeCountsFailWithoutLargeAllocations) {
  for (std::int64_t count : {std::int64_t{1} << 62, std::int64_t{-1}, std::numeric_limits<std::int64_t>::max()}) {
    expectBounded<std::vector<std::int64_t>>(count);
    expectBounded<std::vector<std::uint8_t>>(count);
    expectBounded<std::vector<bool>>(count);
    expectBounded<std::vector<std::string>>(count);
    expectBounded<std::vector<std::vector<std::int64_t>>>(count);
    expectBounded<std::string>(count);
    expectBounded<ByteString>(count);
  }
}

} // namespace
