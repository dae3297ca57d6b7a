// Counts that announce far more than the input holds: readers reserve room for what the remaining
// bytes could back, capped in bytes of the reserved elements, never in elements alone.

#include "handlecodec/tests/hostile_inputs.h"
#include "handlecodec/tests/support.h"
#include "platform/base/reservation.h"
#include "platform/testing/memory_limit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The largest single request to operator new while armed. The replacements are weak: a sanitizer
// runtime that links its own operator new (clang's) takes precedence, and the probe then reports
// that it sees nothing.
std::atomic<bool> probing{false};
std::atomic<bool> probeSawARequest{false};
std::atomic<std::size_t> largestRequest{0};

void* allocate(std::size_t size) {
  if (probing.load(std::memory_order_relaxed)) {
    probeSawARequest.store(true, std::memory_order_relaxed);
    std::size_t seen = largestRequest.load(std::memory_order_relaxed);
    while (seen < size && !largestRequest.compare_exchange_weak(seen, size)) {
    }
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// Whether a request made while armed reaches the probe. The request is a call of the operator
// itself, its result stored through a volatile pointer: a new-expression paired with its delete
// (as std::make_unique's) is one the optimiser may leave out, allocation and all.
bool probeSeesRequests() {
  probeSawARequest = false;
  probing = true;
  void* volatile p = ::operator new(sizeof(int));
  probing = false;
  ::operator delete(p);
  return probeSawARequest;
}

} // namespace

[[gnu::weak]] void* operator new(std::size_t size) { return allocate(size); }
[[gnu::weak]] void* operator new[](std::size_t size) { return allocate(size); }
[[gnu::weak]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::weak]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::weak]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::weak]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::testing::ChildOutcome;

TEST(HostileCounts, ReserveAtMostAFixedNumberOfBytes) {
  if (!probeSeesRequests()) {
    ASSERT_TRUE(platform::testing::underSanitizer) << "operator new bypasses the probe in a build without a sanitizer";
    GTEST_SKIP() << "the sanitizer runtime's operator new takes precedence over the probe's";
  }
  for (const CountReader& reader : countReaders) {
    BinHandle h = hostileInput(reader, 8 * mib);
    largestRequest = 0;
    probing = true;
    {
      SCOPED_TRACE(reader.name);
      expectEndOfInput([&] { reader.read(h); });
    }
    probing = false;
    EXPECT_LE(largestRequest.load(), platform::base::maxReservationBytes) << reader.name;
  }
}

TEST(HostileCounts, FailCleanlyUnderAnAddressSpaceLimit) {
  if (!platform::testing::addressSpaceLimitsWork) GTEST_SKIP() << "address-space limits do not work under sanitizers";
  for (const std::size_t size : {8 * mib, 100 * mib}) {
    for (const CountReader& reader : countReaders) {
      const ChildOutcome outcome = readHostileCount(reader, size);
      EXPECT_EQ(outcome.end, ChildOutcome::End::Threw) << reader.name << ", " << size / mib << " MiB: " << outcome;
      EXPECT_EQ(outcome.what, endOfInputError().what()) << reader.name;
      EXPECT_LT(outcome.addedBytes(), size + 16 * mib) << reader.name << ": " << outcome;
    }
  }
}

TEST(HostileCounts, PeakMemoryStaysASmallMultipleOfTheInput) {
  if (!platform::testing::addressSpaceLimitsWork) GTEST_SKIP() << "address-space limits do not work under sanitizers";
  for (const SmallestElements& r : smallestElementInputs) {
    const ChildOutcome outcome = readSmallestElements(r);
    ASSERT_EQ(outcome.end, ChildOutcome::End::Returned) << r.name << ": " << outcome;
    EXPECT_LT(peakPerInputByte(outcome, r.inputBytes), r.bound) << r.name << ": " << outcome;
  }
}

} // namespace
} // namespace handlecodec
