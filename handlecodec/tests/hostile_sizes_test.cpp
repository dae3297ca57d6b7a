// Counts that announce far more than the input holds: readers reserve room for what the remaining
// bytes could back, capped in bytes of the reserved elements, never in elements alone.

#include "handlecodec/tests/support.h"
#include "platform/base/reservation.h"
#include "platform/testing/memory_limit.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <tuple>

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

constexpr std::size_t mib = std::size_t{1} << 20;

struct Reader {
  const char* name;
  void (*read)(BinHandle&);
  Bytes firstElement; // where the first element's read stops: a length beyond the input
};

// A byte-string length of the largest Int: refused at once, as the input cannot hold it.
const Bytes overlongLength{0xFF, 0xFF, 0xFF, 0xFF, 0x07};

constexpr auto listOfByteStrings = binaryList<binaryByteString>;
constexpr auto mapOfByteStrings = binaryIntMap<binaryByteString>;

const Reader readers[] = {
    {"list of byte strings", [](BinHandle& h) { (void)listOfByteStrings.get(h); }, overlongLength},
    {"map of byte strings", [](BinHandle& h) { (void)mapOfByteStrings.get(h); },
     [] {
       Bytes keyThenLength{0x00};
       keyThenLength.insert(keyThenLength.end(), overlongLength.begin(), overlongLength.end());
       return keyThenLength;
     }()},
    {"dictionary", [](BinHandle& h) { (void)getDictionary(h); }, overlongLength},
};

// The largest Int as a count (FF FF FF FF 07), the reader's first element, then `size` bytes of
// FF: the read ends with the end-of-input error in the first element, so only the up-front
// reservation could take memory.
BinHandle hostileInput(const Reader& reader, std::size_t size) {
  Bytes head{0xFF, 0xFF, 0xFF, 0xFF, 0x07};
  head.insert(head.end(), reader.firstElement.begin(), reader.firstElement.end());
  BinHandle h = openBinMem(static_cast<Int>(head.size() + size));
  std::memcpy(h.writableData(), head.data(), head.size());
  std::memset(h.writableData() + head.size(), 0xFF, size);
  return h;
}

TEST(HostileCounts, ReserveAtMostAFixedNumberOfBytes) {
  probing = true;
  (void)std::make_unique<int>(0);
  probing = false;
  if (!probeSawARequest) GTEST_SKIP() << "the sanitizer runtime's operator new replaces the probe";
  for (const Reader& reader : readers) {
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
    for (const Reader& reader : readers) {
      // Room for the input itself and 64 MiB more.
      const ChildOutcome outcome = platform::testing::runWithMemoryLimit(size + 64 * mib, [&] {
        BinHandle h = hostileInput(reader, size);
        reader.read(h);
      });
      EXPECT_EQ(outcome.end, ChildOutcome::End::Threw) << reader.name << ", " << size / mib << " MiB: " << outcome;
      EXPECT_EQ(outcome.what, endOfInputError().what()) << reader.name;
      EXPECT_LT(outcome.addedBytes(), size + 16 * mib) << reader.name << ": " << outcome;
      std::printf("%-22s %3zu MiB of input: peak %6zu KiB\n", reader.name, size / mib, outcome.addedBytes() / 1024);
    }
  }
}

} // namespace
} // namespace handlecodec

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::testing::ChildOutcome;

// Peak memory of a reader over n bytes, as a multiple of n: the size of the C++ values the
// smallest elements become (an empty list in one byte is a 24-byte vector), with the growth of
// their containers on top. Inputs are a count and then that many copies of the smallest element.
// The worst are lists of lists of values that take no bytes (256 units from two bytes; 36 seven-
// unit tuples from one) and deferred values (a shared state from a 4-byte slot).
struct Ratio {
  const char* name;
  void (*read)(BinHandle&);
  Bytes element;
  // For elements that hold their own offset: the element at an offset, in place of `element`.
  Bytes (*elementAt)(Int offset) = nullptr;
  double bound = 64;
  // Large enough that the figure does not depend on it; the costliest values take less.
  std::size_t inputBytes = mib;
};

// Deferred bytes of no bytes each: a slot holding the offset right after it.
Lazy<Byte> getDeferredByte(BinHandle& h) { return lazyGet(binaryWord8, h); }
void putDeferredByte(BinHandle& h, const Lazy<Byte>& x) { lazyPut(binaryWord8, h, x.get()); }
constexpr Binary<Lazy<Byte>> binaryDeferredByte = recordFromPut_<Lazy<Byte>, &putDeferredByte, &getDeferredByte>();
constexpr auto deferredBytes = binaryList<binaryDeferredByte>;
Bytes slotEndingAtItsEnd(Int offset) {
  const auto end = static_cast<std::uint32_t>(offset + 4);
  return {static_cast<Byte>(end >> 24), static_cast<Byte>(end >> 16), static_cast<Byte>(end >> 8),
          static_cast<Byte>(end)};
}

using Units7 = std::tuple<Unit, Unit, Unit, Unit, Unit, Unit, Unit>;
constexpr auto unitLists = binaryList<binaryList<binaryUnit>>;
constexpr auto units7Lists = binaryList<
    binaryList<binaryTuple<binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit>>>;

constexpr auto listsOfBytes = binaryList<binaryList<binaryWord8>>;
constexpr auto blocks = binaryList<binaryBinData>;
constexpr auto integers = binaryList<binaryInteger>;
constexpr auto maybeLists = binaryList<binaryMaybe<binaryList<binaryWord8>>>;
constexpr auto pairMap = binaryIntMap<binaryByteString>;

const Ratio ratios[] = {
    {"list of byte lists", [](BinHandle& h) { (void)listsOfBytes.get(h); }, {0x00}},
    {"list of byte strings", [](BinHandle& h) { (void)listOfByteStrings.get(h); }, {0x00}},
    {"list of sized blocks", [](BinHandle& h) { (void)blocks.get(h); }, {0x00}},
    {"list of integers", [](BinHandle& h) { (void)integers.get(h); }, {0x00, 0x00}},
    {"list of optional lists", [](BinHandle& h) { (void)maybeLists.get(h); }, {0x00}},
    {"map of byte strings", [](BinHandle& h) { (void)pairMap.get(h); }, {0x00, 0x00}},
    {"dictionary", [](BinHandle& h) { (void)getDictionary(h); }, {0x00}},
    {"list of unit lists", [](BinHandle& h) { (void)unitLists.get(h); }, {0x80, 0x02}, nullptr, 160, mib / 4},
    {"list of 7-unit lists", [](BinHandle& h) { (void)units7Lists.get(h); }, {0x24}, nullptr, 320, mib / 4},
    {"list of deferred values",
     [](BinHandle& h) { (void)deferredBytes.get(h); },
     {0, 0, 0, 0},
     &slotEndingAtItsEnd,
     48},
};

TEST(HostileCounts, PeakMemoryStaysASmallMultipleOfTheInput) {
  if (!platform::testing::addressSpaceLimitsWork) GTEST_SKIP() << "address-space limits do not work under sanitizers";
  for (const Ratio& r : ratios) {
    const std::size_t inputBytes = r.inputBytes;
    const std::size_t count = inputBytes / r.element.size();
    // Made before the child starts, so that the input is not counted as the reader's.
    BinHandle input = openBinMem(static_cast<Int>(inputBytes + 8));
    putCountForm(input, count);
    for (std::size_t i = 0; i < count; ++i) {
      const Bytes& element = r.elementAt ? r.elementAt(input.cursor()) : r.element;
      std::memcpy(input.writeBytes(element.size()), element.data(), element.size());
    }
    const ChildOutcome outcome = platform::testing::runWithMemoryLimit(2048 * mib, [&] {
      BinHandle h = input.withOwnCursor();
      r.read(h);
    });
    ASSERT_EQ(outcome.end, ChildOutcome::End::Returned) << r.name << ": " << outcome;
    const double ratio = static_cast<double>(outcome.addedBytes()) / static_cast<double>(inputBytes);
    std::printf("%-24s peak %6zu KiB for %zu KiB of input: %.1fx\n", r.name, outcome.addedBytes() / 1024,
                inputBytes / 1024, ratio);
    EXPECT_LT(ratio, r.bound) << r.name;
  }
}

} // namespace
} // namespace handlecodec
