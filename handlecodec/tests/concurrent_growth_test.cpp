// Deferred values forced on other threads while the owner goes on writing and growing the handle:
// each value reads the bytes it was made over, and growth never frees a buffer a pending read
// uses. Run under ThreadSanitizer and AddressSanitizer to see races and freed reads.

#include "handlecodec/tests/support.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::compiler::FastString;

// A dictionary written in the table form (count, then each string as putFS writes it).
void putTable(BinHandle& h, const Dictionary& d) {
  putCountForm(h, static_cast<std::size_t>(d.size()));
  for (std::size_t i = 0; i < static_cast<std::size_t>(d.size()); ++i) putFS(h, d.at(i));
}
constexpr Binary<Dictionary> binaryTable = recordFromPut_<Dictionary, &putTable, &getDictionary>();
constexpr auto binaryInts = binaryList<binaryInt>;

Dictionary tableOf(int section) {
  std::vector<FastString> strings;
  for (int i = 0; i < 16; ++i)
    strings.push_back(FastString("section " + std::to_string(section) + " string " + std::to_string(i)));
  return Dictionary(0, 15, std::move(strings));
}

std::vector<Int> intsOf(int section) {
  std::vector<Int> ints;
  for (int i = 0; i < 64; ++i) ints.push_back(section * 1000 + i * 77);
  return ints;
}

TEST(ConcurrentGrowth, DeferredValuesForcedWhileTheOwnerGrowsTheHandle) {
  constexpr int sections = 32;
  constexpr int readers = 8;
  for (int round = 0; round < 4; ++round) {
    // Written into a buffer just large enough, so that the owner's next writes grow it.
    BinHandle h = openBinMem(1);
    for (int s = 0; s < sections; ++s) {
      lazyPut(binaryTable, h, tableOf(s));
      lazyPut(binaryInts, h, intsOf(s));
    }
    BinHandle reading = h.withOwnCursor();
    std::vector<Lazy<Dictionary>> tables;
    std::vector<Lazy<std::vector<Int>>> ints;
    for (int s = 0; s < sections; ++s) {
      tables.push_back(lazyGet(binaryTable, reading));
      ints.push_back(lazyGet(binaryInts, reading));
    }
    seekBin(h, h.capacity() - 1);

    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < readers; ++t)
      threads.emplace_back([&, t] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < sections; ++i) {
          const int s = (i + t * 5) % sections;
          if (tables[static_cast<std::size_t>(s)].get() != tableOf(s)) ++wrong;
          if (ints[static_cast<std::size_t>(s)].get() != intsOf(s)) ++wrong;
        }
      });
    go = true;
    // The owner: writes past the end (growing the buffer again and again) and seeks past the
    // capacity, while the readers force the values.
    for (int i = 0; i < 2000; ++i) {
      binaryInt.put_(h, i);
      if (i % 500 == 0) seekBin(h, h.capacity() + 1);
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
  }
}

// Where the owner writes while a deferred value is forced: right after the value, or byte by byte
// over the 8 bytes written before its slot.
enum class OwnerWrites { after, before };

// Writes x as a deferred value into a handle with room to spare (checking its bytes, slot
// included; after 8 bytes of its own when the owner writes before it), then, in each round, forces
// it on a second thread while the owner writes 8 bytes where `where` says, all within the
// capacity; a failure at the first wrong read.
template <class T>
::testing::AssertionResult forcedWhileTheOwnerWrites(OwnerWrites where, const Binary<T>& record, const T& x,
                                                     const Bytes& layout) {
  constexpr Int capacity = 64;
  constexpr int rounds = 50;
  constexpr int writes = 8;
  const Int prefix = where == OwnerWrites::before ? writes : 0;
  // The slot holds the value's end, big-endian: `prefix` further on.
  Bytes expected = layout;
  expected[3] = static_cast<Byte>(expected[3] + prefix);
  for (int round = 0; round < rounds; ++round) {
    BinHandle h = openBinMem(capacity);
    for (Int i = 0; i < prefix; ++i) putByte(h, 0x11);
    lazyPut(record, h, x);
    if (Bytes(h.data() + prefix, h.data() + h.cursor()) != expected)
      return ::testing::AssertionFailure() << "not the layout";
    BinHandle reading = h.withOwnCursor();
    seekBin(reading, prefix);
    const Lazy<T> value = lazyGet(record, reading);
    std::atomic<bool> go{false};
    bool right = false;
    std::thread reader([&] {
      while (!go.load()) std::this_thread::yield();
      right = value.get() == x;
    });
    go = true;
    if (where == OwnerWrites::before) {
      // Byte by byte: a word-wide store there would itself reach the value's bytes.
      seekBin(h, 0);
      for (int i = 0; i < writes; ++i) putByte(h, 7);
    } else {
      for (int i = 0; i < writes; ++i) binaryInt.put_(h, 7);
    }
    reader.join();
    if (!right) return ::testing::AssertionFailure() << "wrong value in round " << round;
    if (h.capacity() != capacity) return ::testing::AssertionFailure() << "the owner grew the handle";
  }
  return ::testing::AssertionSuccess();
}

// The owner goes on writing just after a deferred value, or just before its slot, within the
// capacity, while another thread reads it: the read takes the value's bytes only, so it never
// meets those writes. Values end in a one-byte and in multi-byte LEB128 integers, whose readers
// would otherwise load a whole word that runs into the bytes after the value, or, near its end,
// one that reaches back before it.
TEST(ConcurrentGrowth, DeferredValuesForcedWhileTheOwnerWritesRightBesideThem) {
  for (const OwnerWrites where : {OwnerWrites::after, OwnerWrites::before}) {
    SCOPED_TRACE(where == OwnerWrites::after ? "after" : "before");
    EXPECT_TRUE(forcedWhileTheOwnerWrites(where, binaryInt, Int{5}, {0, 0, 0, 5, 0x05}));
    // 2^40: six bytes.
    EXPECT_TRUE(forcedWhileTheOwnerWrites(where, binaryInt64, std::int64_t{1} << 40,
                                          {0, 0, 0, 0x0A, 0x80, 0x80, 0x80, 0x80, 0x80, 0x20}));
    // Two integers, the last of them 300: two bytes.
    EXPECT_TRUE(forcedWhileTheOwnerWrites(where, binaryFingerprint, platform::compiler::Fingerprint{1, 300},
                                          {0, 0, 0, 7, 0x01, 0xAC, 0x02}));
  }
}

// An element of 256 bytes whose hook writes one byte or none: a list holds at most one of them
// that writes none.
struct WideElement {
  bool writes = false;
  std::array<Byte, 255> rest{};
};
void putWideElement(BinHandle& h, const WideElement& e) {
  if (e.writes) putByte(h, 0x22);
}
WideElement getWideElement(BinHandle& h) { return WideElement{getByte(h) != 0, {}}; }
constexpr auto binaryWideElement = recordFromPut_<WideElement, &putWideElement, &getWideElement>();
static_assert(maxBytelessElementsOf<WideElement> == 1);

// A list written over bytes before a deferred value's slot, refused while the value is forced on
// another thread: the refusal saved bytes past the slot (its first stretch), but stores back only
// those the list changed, all before the slot, so that it never writes the bytes being read.
TEST(ConcurrentGrowth, ARefusedListBeforeAForcedValueStoresBackOnlyWhatItChanged) {
  constexpr int rounds = 20;
  constexpr Int prefix = 16;
  const std::vector<Int> ints(48, 300);
  const std::vector<WideElement> refused{{true, {}}, {}, {}};
  for (int round = 0; round < rounds; ++round) {
    BinHandle h = openBinMem(4096);
    for (Int i = 0; i < prefix; ++i) putByte(h, 0x11);
    lazyPut(binaryInts, h, ints);
    const Bytes before = written(h);
    BinHandle reading = h.withOwnCursor();
    seekBin(reading, prefix);
    const Lazy<std::vector<Int>> value = lazyGet(binaryInts, reading);
    std::atomic<bool> go{false};
    bool right = false;
    std::thread reader([&] {
      while (!go.load()) std::this_thread::yield();
      right = value.get() == ints;
    });
    go = true;
    seekBin(h, 0);
    EXPECT_THROW(binaryList<binaryWideElement>.put_(h, refused), std::invalid_argument);
    reader.join();
    ASSERT_TRUE(right) << "round " << round;
    ASSERT_EQ(h.cursor(), 0);
    ASSERT_EQ(Bytes(h.data(), h.data() + before.size()), before) << "round " << round;
  }
}

} // namespace
} // namespace handlecodec
