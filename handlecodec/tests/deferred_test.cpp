#include "handlecodec/deferred.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "handlecodec/records/basic_records.h"
#include "handlecodec/records/list_records.h"
#include "handlecodec/records/machine_records.h"
#include "handlecodec/tests/hostile_inputs.h"
#include "handlecodec/tests/support.h"

namespace {

using namespace handlecodec;
using namespace handlecodec::testing;
using platform::base::Panic;

// A three-byte value whose reads are counted.
std::atomic<int> threeReads{0};
void putThree(BinHandle& h, const Int& x) {
  Byte* p = h.writeBytes(3);
  p[0] = static_cast<Byte>(x);
  p[1] = static_cast<Byte>(x + 1);
  p[2] = static_cast<Byte>(x + 2);
}
Int getThree(BinHandle& h) {
  ++threeReads;
  const Byte* p = h.readBytes(3);
  if (p[1] != p[0] + 1) throw Panic("damaged three");
  return p[0];
}
constexpr Binary<Int> binaryThree = recordFromPut_<Int, &putThree, &getThree>();

bool panicsOutOfRange(const std::function<void()>& action) {
  try {
    action();
  } catch (const Panic& p) {
    return p.message() == "seekBinNoExpand: seek out of range";
  }
  return false;
}

TEST(Deferred, LazyPutLayout) {
  BinHandle h = openBinMem(64);
  lazyPut(binaryThree, h, 1);
  EXPECT_EQ(written(h), (Bytes{0, 0, 0, 7, 1, 2, 3}));
  seekBin(h, 10);
  lazyPut(binaryThree, h, 4);
  EXPECT_EQ(h.cursor(), 17);
  EXPECT_EQ(Bytes(h.data() + 10, h.data() + 17), (Bytes{0, 0, 0, 0x11, 4, 5, 6}));
}

TEST(Deferred, LazyPutEndingAtTheCapacityGrowsTheBuffer) {
  BinHandle h = openBinMem(7);
  lazyPut(binaryThree, h, 1);
  EXPECT_EQ(h.cursor(), 7);
  EXPECT_EQ(h.capacity(), 14);
}

TEST(Deferred, LazyGetSkipsAtOnceAndReadsOnceWhenNeeded) {
  BinHandle h = handleOver({0, 0, 0, 7, 1, 2, 3, 0x2A});
  threeReads = 0;
  Lazy<Int> value = lazyGet(binaryThree, h);
  EXPECT_EQ(h.cursor(), 7);
  EXPECT_EQ(threeReads, 0);
  // Later reads of the handle do not disturb the deferred reader's own cursor.
  EXPECT_EQ(getByte(h), 0x2A);
  EXPECT_EQ(value.get(), 1);
  EXPECT_EQ(*value, 1);
  EXPECT_EQ(threeReads, 1);
  EXPECT_EQ(h.cursor(), 8);
}

TEST(Deferred, DeferredReaderSeesBytesChangedBeforeFirstUse) {
  BinHandle h = openBinMem(4);
  lazyPut(binaryThree, h, 1);
  lazyPut(binaryThree, h, 5);
  seekBin(h, 0);
  Lazy<Int> first = lazyGet(binaryThree, h);
  const Lazy<Int> second = lazyGet(binaryThree, h);
  putAt(binaryThree, h, Bin<Int>{4}, 9);
  EXPECT_EQ(first.get(), 9);
  EXPECT_EQ(second.get(), 5);
}

TEST(Deferred, ConcurrentFirstUseReadsOnce) {
  BinHandle h = handleOver({0, 0, 0, 7, 1, 2, 3});
  threeReads = 0;
  const Lazy<Int> value = lazyGet(binaryThree, h);
  std::vector<std::thread> threads;
  std::atomic<int> sum{0};
  for (int i = 0; i < 8; ++i) threads.emplace_back([&] { sum += value.get(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(sum, 8);
  EXPECT_EQ(threeReads, 1);
}

TEST(Deferred, DamagedValueFailsOnlyWhenUsed) {
  BinHandle h = handleOver({0, 0, 0, 7, 1, 9, 3});
  const Lazy<Int> value = lazyGet(binaryThree, h);
  EXPECT_EQ(h.cursor(), 7);
  EXPECT_THROW((void)value.get(), Panic);
  EXPECT_FALSE(value.forced());
  EXPECT_EQ(h.cursor(), 7);
  // A value cut by the capacity fails with the end-of-input error, when used.
  BinHandle cut = handleOver({0, 0, 0, 5, 1, 2});
  const Lazy<Int> short_ = lazyGet(binaryThree, cut);
  expectEndOfInput([&] { (void)short_.get(); });
}

// The slot's end bounds only the reader's own loads ahead of its cursor: a slot whose end cuts
// the value short reads on past that end, within the capacity, as the value's record asks, and a
// value that reaches past the capacity is the end-of-input error when used.
TEST(Deferred, ACutSlotReadsOnWithinTheCapacity) {
  // The three bytes 1 2 3 at 4..7, but an end of 6.
  BinHandle cut = handleOver({0, 0, 0, 6, 1, 2, 3, 0x2A});
  const Lazy<Int> three = lazyGet(binaryThree, cut);
  EXPECT_EQ(cut.cursor(), 6);
  EXPECT_EQ(three.get(), 1);

  // LEB128: 300 is AC 02 at 4..6. An end of 5 leaves the value's last byte out, an end of 4
  // leaves it no bytes; the bytes after it are zeros or continuation bytes.
  for (const Byte after : {Byte{0}, Byte{0xFF}})
    for (const Byte end : {Byte{5}, Byte{4}}) {
      BinHandle leb = handleOver({0, 0, 0, end, 0xAC, 0x02, after, after, after, after, after, after, after});
      const Lazy<Int> value = lazyGet(binaryInt, leb);
      EXPECT_EQ(leb.cursor(), end);
      EXPECT_EQ(value.get(), 300) << int{end} << " " << int{after};
    }

  // The optional form: tag 1, then a cut slot.
  BinHandle maybe = handleOver({1, 0, 0, 0, 7, 1, 2, 3});
  const auto present = lazyGetMaybe(binaryThree, maybe);
  ASSERT_TRUE(present.has_value());
  EXPECT_EQ(maybe.cursor(), 7);
  EXPECT_EQ(present->get(), 1);

  // Past the capacity: AC with nothing after it, and three bytes of which two are there.
  BinHandle edge = handleOver({0, 0, 0, 4, 0xAC});
  const Lazy<Int> last = lazyGet(binaryInt, edge);
  expectEndOfInput([&] { (void)last.get(); });
  expectEndOfInput([&] { (void)last.get(); });
  EXPECT_FALSE(last.forced());
}

// A deferred reader's integer at every distance from 1 to 7 bytes before the value's end, after 0
// to 9 bytes of the buffer (so that the end lies before, at and past the buffer's eighth byte),
// with stop bytes or continuation bytes before it and after the end: ending before the end, at
// the end, or one byte past it (that byte read on within the capacity), it reads as its bytes
// say, never taking the bytes before it or a stop after the end for its own.
TEST(Deferred, AnIntegerNearTheValuesEndReadsAsItsBytesSay) {
  // SLEB128 of 1 to 8 bytes: seven value bits a byte, least significant first, bit 7 set in all
  // but the last, whose bit 6 is the sign.
  const std::vector<std::pair<Bytes, std::int64_t>> encodings = {
      {{0x05}, 5},
      {{0xAC, 0x02}, 300},
      {{0xE5, 0x8E, 0x26}, 624485},
      {{0x80, 0x80, 0x80, 0x01}, std::int64_t{1} << 21},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, -1},
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, std::int64_t{1} << 35},
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F}, -(std::int64_t{1} << 42)},
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, std::int64_t{1} << 49},
  };
  for (const auto& [encoding, expected] : encodings) {
    const Int length = static_cast<Int>(encoding.size());
    for (Int room = std::max<Int>(1, length - 1); room <= 7; ++room) {
      for (Int lead = 0; lead <= 9; ++lead)
        for (const Byte fill : {Byte{0x00}, Byte{0xFF}}) {
          Bytes bytes(static_cast<std::size_t>(lead), fill);
          bytes.insert(bytes.end(), encoding.begin(), encoding.end());
          bytes.insert(bytes.end(), 8, fill);
          const BinHandle h = handleOver(bytes);
          EXPECT_EQ(Lazy<std::int64_t>(binaryInt64, h, lead, lead + room).get(), expected)
              << "length " << length << ", room " << room << ", lead " << lead << ", fill " << int{fill};
        }
    }
  }
}

// A value that is a stored position of an integer elsewhere in the handle, followed when read.
Int getPointed(BinHandle& h) {
  const Bin<Int> at = binaryBin<Int>.get(h);
  return getAt(binaryInt, h, at);
}
void putPointed(BinHandle& h, const Int& offset) { binaryBin<Int>.put_(h, Bin<Int>{offset}); }
constexpr Binary<Int> binaryPointed = recordFromPut_<Int, &putPointed, &getPointed>();

// What a deferred value's record reads explicitly is read where it points, past the value's end
// too, as a value read at once reads it.
TEST(Deferred, ARecordFollowsAPositionPastItsValue) {
  BinHandle h = openBinMem(64);
  lazyPut(binaryPointed, h, 40);
  seekBin(h, 40);
  binaryInt.put_(h, 1234567);
  EXPECT_EQ(written(h).size(), 44u);
  EXPECT_EQ(Bytes(h.data(), h.data() + 8), (Bytes{0, 0, 0, 8, 0, 0, 0, 40}));

  seekBin(h, 0);
  const Lazy<Int> deferred = lazyGet(binaryPointed, h);
  EXPECT_EQ(h.cursor(), 8);
  seekBin(h, 4);
  EXPECT_EQ(binaryPointed.get(h), 1234567);
  EXPECT_EQ(deferred.get(), 1234567);
  // The handle grows afterwards: the deferred reader keeps the buffer and capacity it was made over.
  seekBin(h, 0);
  const Lazy<Int> before = lazyGet(binaryPointed, h);
  seekBin(h, 200);
  EXPECT_EQ(before.get(), 1234567);
}

// A deferred value is made over a range within the source's capacity only.
TEST(Deferred, ARangeOutsideTheCapacityIsRefused) {
  BinHandle h = handleOver({0, 0, 0, 1, 5, 0, 0, 0});
  struct Range {
    Int start;
    Int end;
  };
  for (const Range r : {Range{0, 4096}, Range{5, 4}, Range{-1, 4}, Range{0, 9}, Range{9, 9}})
    EXPECT_TRUE(panicsOutOfRange([&] { (void)Lazy<std::vector<Int>>(binaryList<binaryInt>, h, r.start, r.end); }))
        << r.start << ".." << r.end;
  for (const Range r : {Range{0, 8}, Range{8, 8}, Range{4, 5}})
    EXPECT_FALSE(panicsOutOfRange([&] { (void)Lazy<std::vector<Int>>(binaryList<binaryInt>, h, r.start, r.end); }));
  EXPECT_EQ(Lazy<std::vector<Int>>(binaryList<binaryInt>, h, 3, 5).get(), (std::vector<Int>{5}));
  // A slot, which the reader may load with the value, lies within [0, start].
  struct Slotted {
    Int slot;
    Int start;
    Int end;
  };
  for (const Slotted r : {Slotted{-1, 3, 5}, Slotted{4, 3, 5}, Slotted{0, 5, 4}, Slotted{0, 3, 9}})
    EXPECT_TRUE(panicsOutOfRange([&] {
      (void)Lazy<std::vector<Int>>(binaryList<binaryInt>, h, r.slot, r.start, r.end);
    })) << r.slot
        << ", " << r.start << ".." << r.end;
  EXPECT_EQ(Lazy<std::vector<Int>>(binaryList<binaryInt>, h, 0, 3, 5).get(), (std::vector<Int>{5}));
  EXPECT_EQ(Lazy<std::vector<Int>>(binaryList<binaryInt>, h, 3, 3, 5).get(), (std::vector<Int>{5}));
}

// A damaged end slot never makes the handle grow towards its claimed offset.
TEST(Deferred, DamagedEndSlotIsThePanicAndAllocatesNothing) {
  for (Bytes slot : {Bytes{0x7F, 0xFF, 0xFF, 0xF0}, Bytes{0xFF, 0xFF, 0xFF, 0xFE}, Bytes{0, 0, 0, 9}}) {
    slot.insert(slot.end(), {1, 2, 3, 4});
    BinHandle h = handleOver(slot);
    EXPECT_TRUE(panicsOutOfRange([&] { (void)lazyGet(binaryThree, h); }));
    EXPECT_EQ(h.cursor(), 4);
    EXPECT_EQ(h.capacity(), 8);
  }
  BinHandle atEnd = handleOver({0, 0, 0, 7, 1, 2, 3});
  (void)lazyGet(binaryThree, atEnd);
  EXPECT_EQ(atEnd.cursor(), 7);
  EXPECT_EQ(atEnd.capacity(), 7); // reading never grows the buffer
  // A deferred value starting at the capacity fails when used and grows nothing either.
  BinHandle lastSlot = handleOver({0, 0, 0, 4});
  const Lazy<Int> nothing = lazyGet(binaryThree, lastSlot);
  expectEndOfInput([&] { (void)nothing.get(); });
  EXPECT_EQ(lastSlot.capacity(), 4);
  BinHandle slotCut = handleOver({0, 0, 7});
  expectEndOfInput([&] { (void)lazyGet(binaryThree, slotCut); });
  EXPECT_EQ(slotCut.cursor(), 0);
}

// A reader whose part A is again a section: only the slots end its nesting.
int nestedSections(BinHandle& h) {
  return forwardGet(h, [&] { return nestedSections(h) + 1; });
}

// Slots that point back before their own end, which no writer makes: read as given, each would
// make a reader go over the same bytes again without end (in a loop, in a list, or nested on the
// stack). Each is the out-of-range panic at once, with few values made.
TEST(Deferred, SlotsPointingBackAreThePanicAtOnce) {
  struct Case {
    const char* name;
    Bytes input;
    std::function<void(BinHandle&)> read;
    int madeAtMost;
  };
  const Case cases[] = {
      {"a list of deferred values read until it fails",
       {0x7F, 0, 0, 0, 5, 0, 0, 0, 1},
       [](BinHandle& h) { (void)deferredBytes.get(h); },
       1},
      {"a list of 2^20 deferred values",
       {0x80, 0x80, 0xC0, 0, 0, 0, 0, 8, 0, 0, 0, 4},
       [](BinHandle& h) { (void)deferredBytes.get(h); },
       1},
      {"deferred values read to the end",
       {0, 0, 0, 0},
       [](BinHandle& h) {
         std::vector<Lazy<Byte>> values;
         while (h.cursor() < h.capacity()) values.push_back(getDeferredByte(h));
       },
       0},
      {"nested forward sections", {0, 0, 0, 0, 1}, [](BinHandle& h) { (void)nestedSections(h); }, 0},
  };
  for (const Case& c : cases) {
    BinHandle h = handleOver(c.input);
    deferredBytesMade = 0;
    EXPECT_TRUE(panicsOutOfRange([&] { c.read(h); })) << c.name;
    EXPECT_LE(deferredBytesMade, c.madeAtMost) << c.name;
  }
  // The cursor stays after the slot, as for a slot past the capacity.
  BinHandle back = handleOver({0, 0, 0, 3, 0, 0, 0, 0, 0});
  EXPECT_TRUE(panicsOutOfRange([&] { (void)lazyGet(binaryWord8, back); }));
  EXPECT_EQ(back.cursor(), 4);
  EXPECT_TRUE(panicsOutOfRange([&] { (void)forwardGet(back, [&] { return getByte(back); }); }));
  EXPECT_EQ(back.cursor(), 8);
}

// What writers make of values of no bytes: a deferred value ending where it starts, and a part B
// of no bytes; both read back.
TEST(Deferred, SectionsOfNoBytesReadBack) {
  BinHandle h = openBinMem(16);
  lazyPut(binaryUnit, h, Unit{});
  forwardPut_(
      h, [&] { putByte(h, 0xAA); }, [] {});
  EXPECT_EQ(written(h), (Bytes{0, 0, 0, 4, 0, 0, 0, 8, 0xAA}));
  seekBin(h, 0);
  const Lazy<Unit> unit = lazyGet(binaryUnit, h);
  EXPECT_EQ(h.cursor(), 4);
  (void)unit.get();
  EXPECT_EQ(forwardGet(h, [&] { return getByte(h); }), 0xAA);
  EXPECT_EQ(h.cursor(), 8);
}

TEST(Deferred, OptionalSections) {
  BinHandle h = openBinMem(16);
  lazyPutMaybe(binaryThree, h, std::optional<Int>());
  EXPECT_EQ(written(h), (Bytes{0}));
  lazyPutMaybe(binaryThree, h, std::optional<Int>(4));
  EXPECT_EQ(written(h), (Bytes{0, 1, 0, 0, 0, 9, 4, 5, 6}));
  seekBin(h, 0);
  EXPECT_FALSE(lazyGetMaybe(binaryThree, h).has_value());
  const auto present = lazyGetMaybe(binaryThree, h);
  ASSERT_TRUE(present.has_value());
  EXPECT_EQ(h.cursor(), 9);
  EXPECT_EQ(present->get(), 4);

  BinHandle other = handleOver({0x2A, 0, 0, 0, 6, 7});
  const auto anyByte = lazyGetMaybe(binaryWord8, other);
  ASSERT_TRUE(anyByte.has_value());
  EXPECT_EQ(anyByte->get(), 7);
}

TEST(Forward, PutLayoutAndGetOrder) {
  BinHandle h = openBinMem(64);
  int seenB = 0;
  const auto results = forwardPut(
      h,
      [&](int rb) {
        seenB = rb;
        putByte(h, 0xAA);
        return 'a';
      },
      [&] {
        putByte(h, 0xB1);
        putByte(h, 0xB2);
        return 2;
      });
  EXPECT_EQ(results, (std::pair<char, int>('a', 2)));
  EXPECT_EQ(seenB, 2);
  EXPECT_EQ(written(h), (Bytes{0, 0, 0, 6, 0xB1, 0xB2, 0xAA}));

  seekBin(h, 0);
  const Byte a = forwardGet(h, [&] {
    EXPECT_EQ(h.cursor(), 6);
    return getByte(h);
  });
  EXPECT_EQ(a, 0xAA);
  EXPECT_EQ(h.cursor(), 4);
}

TEST(Forward, PartBEndingAtTheCapacityGoesOnAndPartAGrows) {
  BinHandle h = openBinMem(6);
  forwardPut_(
      h, [&] { putByte(h, 0xAA); },
      [&] {
        putByte(h, 1);
        putByte(h, 2);
      });
  EXPECT_EQ(h.capacity(), 12);
  EXPECT_EQ(written(h), (Bytes{0, 0, 0, 6, 1, 2, 0xAA}));
  // Moving to part A never grows: a part A of no bytes leaves the capacity as it was.
  BinHandle empty = openBinMem(6);
  forwardPut_(
      empty, [] {},
      [&] {
        putByte(empty, 1);
        putByte(empty, 2);
      });
  EXPECT_EQ(empty.capacity(), 6);
  EXPECT_EQ(written(empty), (Bytes{0, 0, 0, 6, 1, 2}));
}

TEST(Forward, SlotPastTheCapacityOrBelowZeroIsThePanic) {
  for (const Bytes& bytes : {Bytes{0, 0, 0, 9, 1, 2}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1, 2}}) {
    BinHandle h = handleOver(bytes);
    EXPECT_TRUE(panicsOutOfRange([&] { (void)forwardGet(h, [&] { return getByte(h); }); }));
    EXPECT_EQ(h.cursor(), 4);
  }
  BinHandle h = handleOver({0, 0, 0, 6, 1, 2});
  // Part A at the capacity: its read fails and the cursor stays where it failed.
  expectEndOfInput([&] { (void)forwardGet(h, [&] { return getByte(h); }); });
  EXPECT_EQ(h.cursor(), 6);
  BinHandle atEnd = handleOver({1, 2});
  seekBinNoExpand(atEnd, 2);
  EXPECT_EQ(atEnd.capacity(), 2);
  EXPECT_TRUE(panicsOutOfRange([&] { seekBinNoExpand(atEnd, 3); }));
  EXPECT_EQ(atEnd.cursor(), 2);
}

} // namespace
