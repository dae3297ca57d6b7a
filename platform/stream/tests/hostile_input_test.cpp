// Hostile counts: a count of 2^62 or -1 fails at once, and no allocation exceeds what the input
// could hold. This program replaces the global allocator to record the largest single request.
#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/bytes/scheduled_driver.h"
#include "platform/testing/memory_limit.h"
#include "platform/testing/one_chunk_source.h"
#include "platform/testing/wire_vectors.h"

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
// A value of no bytes, as a unit is.
struct Nothing {
  friend bool operator==(Nothing, Nothing) = default;
};
} // namespace

template <> struct platform::stream::Codec<Nothing> {
  static constexpr bool writesNothing = true;
  static void write(BufferWriter&, const Nothing&) {}
  static Nothing read(Reader&) { return {}; }
};

namespace {

using namespace platform::testing;
using namespace platform::stream;
using Bytes = std::vector<Byte>;

template <class T> std::size_t largestAllocationDecoding(const Bytes& bytes, bool unsized) {
  largestRequest = 0;
  recording = true;
  bool failed = false;
  if (unsized) {
    OneChunkSource source(bytes, OneChunkSource::Size::untold);
    Reader r(source);
    failed = !decoded(runGetOrFail(binaryOf<T>(), r));
  } else {
    failed = !decoded(runGetOrFail(binaryOf<T>(), chunked(bytes, {3})));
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

// Type representations nested as deep as the reader allows, each with three empty names and arguments announcing
// 2^40 more: 32 bytes a level. What the open lists reserve together stays bounded by the bytes read, so the decode
// fails at the end of the input within a small multiple of its size.
TEST(HostileInput, NestedListsReserveTogetherNoMoreThanTheInputJustifies) {
  constexpr std::size_t levels = 1999;
  const Bytes level = concat(Bytes(24, 0), count8(std::int64_t{1} << 40));
  Bytes bytes;
  for (std::size_t i = 0; i < levels; ++i) bytes.insert(bytes.end(), level.begin(), level.end());
  ASSERT_EQ(bytes.size(), 32 * levels);
  const LazyByteString input = whole(bytes);
  const auto failsAtTheEnd = [&] {
    const auto result = runGetOrFail(binaryTypeRep, input);
    return static_cast<bool>(failedAt(result, static_cast<std::int64_t>(bytes.size()), messages::endOfInput));
  };
  if (!addressSpaceLimitsWork) {
    EXPECT_TRUE(failsAtTheEnd());
    return;
  }
  const auto outcome = runWithMemoryLimit(16 << 20, [&] {
    if (!failsAtTheEnd()) throw std::runtime_error("not the end-of-input failure at the end");
  });
  EXPECT_EQ(outcome.end, ChildOutcome::End::Returned) << outcome;
}

// Values of no bytes are not bounded by the input: a list holds at most 256 of them, and one more fails with the
// end-of-input failure after the count, whatever the count. Writers refuse a longer list before any byte.
template <class T> void expectAtMost256() {
  EXPECT_TRUE(readsAs(binaryOf<std::vector<T>>(), count8(256), std::vector<T>(256)));
  for (std::int64_t count : {std::int64_t{257}, std::int64_t{10'000'000}, std::numeric_limits<std::int64_t>::max()})
    EXPECT_TRUE(failsAt(binaryOf<std::vector<T>>(), count8(count), 8, messages::endOfInput)) << count;
  EXPECT_EQ(written([](BufferWriter& w) { Codec<std::vector<T>>::write(w, std::vector<T>(256)); }), count8(256));
  platform::bytes::ScheduledDriver driver({4096});
  BufferWriter w(driver, driver.start());
  EXPECT_THROW(Codec<std::vector<T>>::write(w, std::vector<T>(257)), std::invalid_argument);
  EXPECT_TRUE(flat(driver.finish(w.position())).empty());
}

TEST(HostileInput, AListHoldsAtMost256ValuesOfNoBytes) {
  expectAtMost256<Nothing>();
  expectAtMost256<std::pair<Nothing, Nothing>>();
}

} // namespace
