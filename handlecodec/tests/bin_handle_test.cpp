/*
 * Pins down how a handle manages its buffer: when it grows and to what capacity, how seeks and
 * reads are bounded, and which objects share storage. Writes and seeks past the end replace the
 * buffer with a larger copy, while reads never grow it. Copies of a handle follow such a
 * replacement, but blocks and byte strings taken earlier keep the old buffer. The tests therefore
 * compare data pointers and capacities as well as contents. Failed operations are expected to
 * leave cursor and capacity unchanged.
 */
#include "handlecodec/handlecodec.h"
#include "handlecodec/tests/support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

using namespace handlecodec;
using namespace handlecodec::testing;
using platform::base::ErrorCall;
using platform::base::IOError;
using platform::base::IOErrorKind;
using platform::bytes::ByteString;

constexpr Int maxInt = std::numeric_limits<Int>::max();

// Fails when the action returns normally or the message differs. Only ErrorCall is caught, so an
// exception of another type escapes to the test framework and fails the test there.
void expectErrorCall(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no error call";
  } catch (const ErrorCall& e) {
    EXPECT_EQ(e.message(), message);
  }
}

// Reserves all n bytes with one writeBytes call, so growth is computed once from the final end.
// Writing byte by byte could pass through several growths and give another capacity. The values
// count up from first, and n of 0 stores nothing.
void writeN(BinHandle& h, Int n, Byte first = 0) {
  Byte* p = h.writeBytes(static_cast<std::size_t>(n));
  for (Int i = 0; i < n; ++i) p[i] = static_cast<Byte>(first + i);
}

// (capacity, cursor, bytes written at once) -> capacity afterwards. Capacity 0 stands for a
// handle over an empty byte string.
TEST(BinHandle, GrowthTable) {
  struct Case {
    Int capacity, cursor, written, grown;
  };
  const std::vector<Case> cases = {
      {1, 0, 1, 1},                     // fits exactly: no growth
      {1, 1, 1, 4},                     // needed end 2: 1 -> 2 -> 4, first doubling strictly above it
      {16, 16, 1, 32},                  // needed end 17
      {16, 16, 17, 64},                 // needed end 33
      {16, 15, 1, 16},                  // ends at the capacity
      {3, 3, 10, 24},                   // needed end 13: 3 -> 6 -> 12 -> 24
      {1024, 0, 0, 1024}, {0, 0, 1, 2}, // capacity 0 counts as 1: needed end 1 -> 2
      {0, 0, 5, 8},
  };
  for (const auto& c : cases) {
    // openBinMem refuses 0, so the empty handle has to come from handleOver.
    BinHandle h = c.capacity == 0 ? handleOver({}) : openBinMem(c.capacity);
    // Only moves the cursor into place: no case has a cursor above its capacity, so this write
    // fits and any growth comes from the next one.
    writeN(h, c.cursor);
    writeN(h, c.written);
    EXPECT_EQ(h.capacity(), c.grown) << "capacity " << c.capacity << " cursor " << c.cursor << " written " << c.written;
    EXPECT_EQ(h.cursor(), c.cursor + c.written);
  }
}

TEST(BinHandle, OpenBinMemRejectsNonPositiveSizes) {
  for (Int size : {0, -5, std::numeric_limits<Int>::min()})
    expectErrorCall([&] { (void)openBinMem(size); }, "handlecodec.openBinMem: size must be >= 0");
  const BinHandle h = openBinMem(1);
  EXPECT_EQ(h.capacity(), 1);
  EXPECT_EQ(h.cursor(), 0);
}

TEST(BinHandle, ReadsAreBoundedByTheCapacityNotByWhatWasWritten) {
  BinHandle h = openBinMem(8);
  writeN(h, 8);
  expectEndOfInput([&] { (void)getByte(h); });
  // Added to the cursor 8, this count would wrap round to 7 and look as if it fitted, so the bound
  // must hold without such a sum.
  expectEndOfInput([&] { (void)h.readBytes(std::numeric_limits<std::size_t>::max()); });
  EXPECT_EQ(h.cursor(), 8);
  (void)h.readBytes(0);
  EXPECT_EQ(h.cursor(), 8);

  BinHandle big = openBinMem(1024);
  writeN(big, 3, 1);
  seekBin(big, 0);
  const Byte* p = big.readBytes(10);
  // Only three bytes were written, yet ten can be read: the rest lie within the capacity and are
  // zero from the start.
  EXPECT_EQ(std::vector<Byte>(p, p + 10), (std::vector<Byte>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0}));

  expectEndOfInput([] {
    BinHandle e = handleOver({});
    (void)getByte(e);
  });
}

TEST(BinHandle, SeekGrowsAtOrPastTheCapacityOnly) {
  BinHandle h = openBinMem(8);
  seekBin(h, 7);
  EXPECT_EQ(h.capacity(), 8);
  // A seek to 8 already needs a capacity above 8, so it doubles to 16, unlike a write that merely
  // ends at the capacity. The seek to 40 then goes 16 to 32 to 64.
  seekBin(h, 8);
  EXPECT_EQ(h.capacity(), 16);
  EXPECT_EQ(h.cursor(), 8);
  seekBin(h, 40);
  EXPECT_EQ(h.capacity(), 64);

  BinHandle e = handleOver({});
  // Capacity 0 counts as 1, which is already above position 0, so the buffer gets one byte and no
  // doubling.
  seekBin(e, 0);
  EXPECT_EQ(e.capacity(), 1);
  EXPECT_EQ(e.cursor(), 0);
}

TEST(BinHandle, GrowthCopiesTheWholeOldCapacityAndZeroesTheRest) {
  BinHandle h = openBinMem(4);
  writeN(h, 4, 10);
  seekBin(h, 0);
  putByte(h, 99);
  // The cursor is 1 here. Copying only the bytes before it would keep 99 and lose 11, 12 and 13.
  seekBin(h, 4); // grows: bytes past the cursor must survive
  const Byte* p = h.data();
  EXPECT_EQ(std::vector<Byte>(p, p + 8), (std::vector<Byte>{99, 11, 12, 13, 0, 0, 0, 0}));
}

TEST(BinHandle, ExpandBinReplacesTheBufferEvenWhenLargeEnough) {
  BinHandle h = openBinMem(16);
  writeN(h, 5, 1);
  // Holding the old buffer keeps its memory from being reused, so the pointer comparison below is
  // meaningful and its bytes can still be compared.
  const ConstBinBuffer before = h.buffer();
  expandBin(h, 3);
  EXPECT_EQ(h.capacity(), 16);
  EXPECT_NE(h.data(), before.get());
  EXPECT_EQ(std::memcmp(h.data(), before.get(), 16), 0);
  EXPECT_EQ(h.cursor(), 5);
}

TEST(BinHandle, CopiesFromSetUserDataShareAllCells) {
  BinHandle h = openBinMem(2);
  BinHandle other = setUserData(h, UserData{});
  putByte(other, 1);
  putByte(h, 2);
  // Two bytes fill the capacity, so this third one needs an end of 3 and doubles 2 to 4. The
  // original handle must see the new buffer, not just the new cursor.
  putByte(other, 3); // grows through the copy
  EXPECT_EQ(tellBin(h), tellBin(other));
  EXPECT_EQ(h.capacity(), 4);
  EXPECT_EQ(h.data(), other.data());
}

TEST(BinHandle, HandleDataKeepsItsSizeAndTheOldBufferAfterGrowth) {
  BinHandle h = openBinMem(10);
  writeN(h, 10, 1);
  // The block's size is the cursor at this moment, and it shares the buffer rather than copying
  // it.
  const BinData data = handleData(h);
  EXPECT_EQ(data.size, 10);
  EXPECT_EQ(data.buffer.get(), h.data());
  putByte(h, 11);
  EXPECT_EQ(data.size, 10);
  EXPECT_NE(data.buffer.get(), h.data());
  EXPECT_EQ(data.buffer[9], 10);

  // A handle made from the block takes its size as capacity and starts at 0, over the same memory.
  BinHandle back = dataHandle(data);
  EXPECT_EQ(back.capacity(), 10);
  EXPECT_EQ(back.cursor(), 0);
  EXPECT_EQ(back.data(), data.buffer.get());
}

TEST(BinHandle, WithBinBufferShowsTheBytesBeforeTheCursor) {
  BinHandle fresh = openBinMem(16);
  EXPECT_TRUE(withBinBuffer(fresh, [](const ByteString& b) { return b.empty(); }));
  BinHandle h = openBinMem(16);
  writeN(h, 3, 7);
  // The string returned from the callback still points into the handle's buffer: no bytes are
  // copied.
  const ByteString bytes = withBinBuffer(h, [](const ByteString& b) { return b; });
  EXPECT_EQ(bytes, (ByteString{7, 8, 9}));
  EXPECT_EQ(bytes.data(), h.data());
}

TEST(BinHandle, UnpackedHandleWritesInPlaceUntilItGrows) {
  const ByteString storage{1, 2, 3};
  BinHandle h = unsafeUnpackBinBuffer(storage);
  EXPECT_EQ(h.capacity(), 3);
  EXPECT_EQ(h.data(), storage.data());
  putByte(h, 9);
  EXPECT_EQ(storage, (ByteString{9, 2, 3}));
  // Position 3 equals the capacity, so this seek moves the handle to a buffer of its own. The 8
  // written next no longer reaches storage, whereas the 9 above did.
  seekBin(h, 3);
  putByte(h, 8);
  EXPECT_EQ(storage, (ByteString{9, 2, 3}));
  EXPECT_EQ(h.data()[3], 8);
}

// Sound behaviour where positions or sizes would leave the Int range or the buffer.
TEST(BinHandle, OutOfRangePositionsAreOrderlyErrors) {
  BinHandle h = openBinMem(3);
  putByte(h, 1);
  // A negative seek never moves the cursor before the buffer.
  expectErrorCall([&] { seekBin(h, -1); }, "handlecodec.seekBin: position must be >= 0");
  EXPECT_EQ(h.cursor(), 1);
  // No capacity above the largest Int can hold a needed end at or past it.
  expectErrorCall([&] { seekBin(h, maxInt); }, "handlecodec.expandBin: size exceeds the largest Int");
  // 3 * 2^29 <= 1.7e9 < 3 * 2^30, which does not fit: the doubling stops with an error.
  expectErrorCall([&] { seekBin(h, 1'700'000'000); }, "handlecodec.expandBin: size exceeds the largest Int");
  expectErrorCall([&] { (void)h.writeBytes(std::numeric_limits<std::size_t>::max()); },
                  "handlecodec.expandBin: size exceeds the largest Int");
  EXPECT_EQ(h.cursor(), 1);
  EXPECT_EQ(h.capacity(), 3);
  // The handle stays usable after the refused calls: this byte goes in at the unchanged cursor 1.
  putByte(h, 2);
  EXPECT_EQ(h.cursor(), 2);
  expectErrorCall([] { (void)dataHandle(BinData{-1, nullptr}); }, "handlecodec.dataHandle: size must be >= 0");
}

TEST(BinHandle, Word8RecordAndPositions) {
  BinHandle h = openBinMem(1);
  EXPECT_EQ(binaryWord8.put(h, 5).offset, 0);
  EXPECT_EQ(binaryWord8.put(h, 6).offset, 1);
  binaryWord8.put_(h, 7);
  // Reading at offset 1 moves the shared cursor there and leaves it after the value, so the
  // position below is 2 and not the 3 reached by writing.
  EXPECT_EQ(getAt(binaryWord8, h, Bin<std::uint8_t>{1}), 6);
  EXPECT_EQ(castBin<int>(tellBin<std::uint8_t>(h)).offset, 2);
}

} // namespace
