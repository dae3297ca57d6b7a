// Lists of elements whose bytes a caller's hooks decide (Writes::unknown), past their bound of
// elements of no bytes, checked against a model of the handle (list_writer_model.h): a refused list
// leaves every byte up to the capacity, the cursor, the high-water mark and the buffer as they stood
// (but for the bytes its elements stored before its start, below the mark it began with, which
// stay, and for the mark, kept at the end of the blocks handed out meanwhile), and an accepted one
// reads back.
#include "handlecodec/tests/list_writer_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace handlecodec::list_model {
namespace {

// Random handles and element programs, from a fixed seed.
TEST(ListUndoProperty, RandomListsMatchTheModel) {
  constexpr std::uint64_t seed = 0x11575EED;
  constexpr int rounds = 3000;
  Tally total;
  for (int round = 0; round < rounds; ++round) {
    SeededChoices choices(seed + static_cast<std::uint64_t>(round));
    const Scenario s = generate(choices);
    Runner runner(s);
    const std::string failure = runner.run();
    ASSERT_EQ(failure, "") << "round " << round << "\n" << describe(s);
    const Tally& t = runner.tally();
    for (int op = 0; op < opCount; ++op) total.steps[op] += t.steps[op];
    total.refusedByBound += t.refusedByBound;
    total.refusedByThrow += t.refusedByThrow;
    total.accepted += t.accepted;
    total.refusalsCaught += t.refusalsCaught;
    total.valuesReadBack += t.valuesReadBack;
    total.readsPastCapacity += t.readsPastCapacity;
    total.buffersPastCapacity += t.buffersPastCapacity;
    total.blocksPastCapacity += t.blocksPastCapacity;
    total.filesPastCapacity += t.filesPastCapacity;
    total.keptStoresAfterRefusal += t.keptStoresAfterRefusal;
    total.grownRefusalsKeepingStores += t.grownRefusalsKeepingStores;
  }
  // The rounds reach every step and every outcome.
  for (int op = 0; op < opCount; ++op) EXPECT_GT(total.steps[op], 100u) << "step " << op;
  EXPECT_GT(total.refusedByBound, 1000u);
  EXPECT_GT(total.refusedByThrow, 500u);
  EXPECT_GT(total.accepted, 1000u);
  EXPECT_GT(total.refusalsCaught, 1000u);
  EXPECT_GT(total.valuesReadBack, 10000u);
  // A second cursor left past the capacity by a refusal, and every call through it.
  EXPECT_GT(total.readsPastCapacity, 200u);
  EXPECT_GT(total.buffersPastCapacity, 100u);
  EXPECT_GT(total.blocksPastCapacity, 100u);
  EXPECT_GT(total.filesPastCapacity, 200u);
  // A block kept from a list refused since, stored through.
  EXPECT_GT(total.keptStoresAfterRefusal, 100u);
  // A list that grew the handle, refused, keeping what its elements stored before its start.
  EXPECT_GT(total.grownRefusalsKeepingStores, 100u);
}

// A list of `count` elements that run `each`, but for the programs given by position.
ListPlan listOf(Kind kind, std::size_t count, const Program& each,
                const std::vector<std::pair<std::size_t, Program>>& others = {}) {
  ListPlan l{kind, 0, std::vector<Program>(count, each)};
  for (const auto& [at, program] : others) l.elements[at] = program;
  return l;
}

// Handles of 16 KiB, every byte written, the list at 100; the first ones are lists refused past
// their bound after an element stored bytes further on than the list had reached, then the cases
// of bytes a refusal does not put back: those stored below the list's start, and those of a buffer
// grown into.
TEST(ListUndoProperty, KnownCasesMatchTheModel) {
  const Program none;
  const Program oneByte{{Op::putByte, 0, 0x11}};
  const auto refusedAfter = [&none](Program element) {
    return std::vector<ListPlan>{listOf(Kind::strings, 40, none, {{1, std::move(element)}})};
  };
  struct Case {
    const char* name;
    std::vector<ListPlan> lists;
  };
  const Case cases[] = {
      {"a byte 3000 further on", refusedAfter({{Op::seekForward, 3000}, {Op::putByte, 0, 0xAA}})},
      {"three Word64s 3000 further on",
       refusedAfter({{Op::seekForward, 3000}, {Op::word64, 0, 1}, {Op::word64, 0, 1u << 20}, {Op::word64, 0, 7}})},
      {"a run of three Word64s 3000 further on", refusedAfter({{Op::seekForward, 3000}, {Op::word64s, 3, 99}})},
      {"putFS 3000 further on", refusedAfter({{Op::seekForward, 3000}, {Op::putFS, 12, 3}})},
      {"a Word32 3000 further on", refusedAfter({{Op::seekForward, 3000}, {Op::word32, 0, 0xFFFFFFFF}})},
      {"putAt 5000 further on", refusedAfter({{Op::putAt, 5000, 77}})},
      {"a second cursor 8000 further on", refusedAfter({{Op::otherCursor, 8000, 0xABCDEF}})},
      {"elements each 200 bytes further on",
       {listOf(Kind::strings, 50, none,
               {{0, {{Op::seekForward, 200}, {Op::putByte, 0, 1}}},
                {1, {{Op::seekForward, 200}, {Op::putByte, 0, 2}}},
                {2, {{Op::seekForward, 200}, {Op::putByte, 0, 3}}},
                {3, {{Op::seekForward, 200}, {Op::putByte, 0, 4}}},
                {4, {{Op::seekForward, 200}, {Op::putByte, 0, 5}}},
                {5, {{Op::seekForward, 200}, {Op::putByte, 0, 6}}}})}},
      {"an accepted list around a refused one 3000 further on",
       {listOf(
            Kind::acts, 300, oneByte,
            {{3, {{Op::seekForward, 2895}, {Op::list, 0, 0, 1, true}, {Op::seekToElementStart}, {Op::putByte, 0, 9}}}}),
        listOf(Kind::acts, 300, none)}},
      {"bytes below the start, refused",
       refusedAfter({{Op::seekBelowStart, 60}, {Op::word64, 0, 5}, {Op::writableData, 20, 0x3F}, {Op::putAt, -90, 4}})},
      {"bytes below the start, in a refused list in an accepted one",
       {listOf(Kind::acts, 30, oneByte,
               {{2, {{Op::list, 0, 0, 1, true}}}, {4, {{Op::seekBelowStart, 50}, {Op::putByte, 0, 0x44}}}}),
        listOf(Kind::strings, 40, none,
               {{1, {{Op::seekBelowStart, 10}, {Op::word64, 0, 5}, {Op::seekToElementStart}}}})}},
      {"bytes of a grown buffer", refusedAfter({{Op::seekPastCapacity, 100}, {Op::putByte, 0, 0xAA}})},
      {"bytes written after growth, below the start",
       refusedAfter({{Op::expand, 10}, {Op::seekBelowStart, 40}, {Op::putFS, 30, 2}, {Op::writableData, 3, 0x55}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scenario s{Setup::fullyWritten, 16 * 1024, 0, 100, 0x5EED, c.lists};
    Runner runner(s);
    EXPECT_EQ(runner.run(), "");
  }
}

// A hook moves the scenario's second cursor into room the handle grows for it, and the list is
// refused: the room is given back, the cursor stays past the capacity. Reads there are the end of
// input; withBinBuffer and handleData grow the handle to hold the cursor, and writeBinMem saves
// zeros past the capacity, leaving the handle as it is.
TEST(ListUndoProperty, ASecondCursorLeftPastTheCapacityReachesNoByteOutsideTheBuffer) {
  const Program none;
  const auto refusedAfter = [&none](Program element) {
    return listOf(Kind::strings, 40, none, {{1, std::move(element)}});
  };
  const Program seek100{{Op::secondSeek, 84, 1}}; // to 100 over 16 bytes
  struct Case {
    const char* name;
    Scenario scenario;
    Tally least; // what the calls past the capacity must at least count
  };
  // Once the lists are done: a read, writeBinMem, then withBinBuffer or handleData first (which
  // grows the handle) as the pattern's low bit says.
  const auto once = [](bool buffer) {
    Tally t;
    t.readsPastCapacity = t.filesPastCapacity = 1;
    (buffer ? t.buffersPastCapacity : t.blocksPastCapacity) = 1;
    return t;
  };
  const Case cases[] = {
      {"16 fresh bytes, the cursor at 100", {Setup::fresh, 16, 0, 0, 2, {refusedAfter(seek100)}}, once(true)},
      {"16 fresh bytes, the cursor at 100, handleData first",
       {Setup::fresh, 16, 0, 0, 1, {refusedAfter(seek100)}},
       once(false)},
      {"16 KiB written, the cursor 101 past the capacity",
       {Setup::fullyWritten, 16 * 1024, 0, 100, 2, {refusedAfter({{Op::secondSeek, 101, 1}})}},
       once(true)},
      {"the cursor moved by a write of its own past the capacity",
       {Setup::partlyWritten, 64, 40, 3, 3, {refusedAfter({{Op::secondSeek, 10, 1}, {Op::secondWrite, 0, 77}})}},
       once(false)},
      {"every call within a later list, the cursor past the capacity",
       {Setup::fresh,
        16,
        0,
        0,
        4,
        {listOf(Kind::acts, 300, {{Op::putByte, 0, 1}},
                {{0, {{Op::list, 0, 0, 1, true}}},
                 {1,
                  {{Op::secondRead, 4},
                   {Op::secondFile},
                   {Op::secondRead, 0},
                   {Op::secondData, 3, 8},
                   {Op::secondBuffer, 7, 9},
                   {Op::putByte, 0, 1}}}}),
         refusedAfter(seek100)}},
       // handleData grows the handle, so that the cursor then stands within it.
       [] {
         Tally t;
         t.readsPastCapacity = 2;
         t.filesPastCapacity = t.blocksPastCapacity = 1;
         return t;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runner runner(c.scenario);
    EXPECT_EQ(runner.run(), "");
    const Tally& t = runner.tally();
    EXPECT_GE(t.readsPastCapacity, c.least.readsPastCapacity);
    EXPECT_GE(t.buffersPastCapacity, c.least.buffersPastCapacity);
    EXPECT_GE(t.blocksPastCapacity, c.least.blocksPastCapacity);
    EXPECT_GE(t.filesPastCapacity, c.least.filesPastCapacity);
  }
}

// An element of 256 bytes of C++ value, so that a list holds at most one that writes nothing: the
// first of [{true}, {}, {}] runs the test's hook, then writes a byte, and the list is refused on
// the third.
struct Wide {
  bool first = false;
  std::array<Byte, 255> rest{};
};
thread_local std::function<void(BinHandle&)> wideHook;
void putWide(BinHandle& h, const Wide& w) {
  if (!w.first) return;
  wideHook(h);
  putByte(h, 0x22);
}
Wide getWide(BinHandle& h) { return Wide{getByte(h) != 0, {}}; }
constexpr auto binaryWide = recordFromPut_<Wide, &putWide, &getWide>();
static_assert(maxBytelessElementsOf<Wide> == 1);

// Writes the refused list of three wide elements on `h`, the first one's hook `hook`.
void refuseWide(BinHandle& h, std::function<void(BinHandle&)> hook) {
  wideHook = std::move(hook);
  const std::vector<Wide> xs{{true, {}}, {}, {}};
  EXPECT_THROW(binaryList<binaryWide>.put_(h, xs), std::invalid_argument);
  wideHook = nullptr;
}

// A block handed out for storing by a hook of a refused list, and kept: the refusal puts back its
// bytes, but they still count as written, so that stores through it afterwards stay, beside a word
// store of the next value and under a later refused list.
TEST(ListUndoProperty, ABlockHandedOutInARefusedListStaysWritten) {
  // What the hook takes: a way to store a byte at an offset of the block.
  using Store = std::function<void(Int, Byte)>;
  struct Case {
    const char* name;
    std::function<Store(BinHandle&)> take;
    Int blockEnd; // the end of the bytes handed out
  };
  const auto overBytes = [](const platform::bytes::ByteString& bytes) -> Store {
    BinHandle over = unsafeUnpackBinBuffer(bytes);
    return [over](Int at, Byte b) mutable {
      seekBin(over, at);
      putByte(over, b);
    };
  };
  const Case cases[] = {
      {"handleData",
       [](BinHandle& hh) -> Store {
         const BinBuffer buffer = handleData(hh).buffer;
         return [buffer](Int at, Byte b) { buffer[static_cast<std::size_t>(at)] = b; };
       },
       64},
      {"writableData",
       [](BinHandle& hh) -> Store {
         Byte* const bytes = hh.writableData();
         return [bytes, kept = hh.buffer()](Int at, Byte b) { bytes[at] = b; };
       },
       64},
      {"bufferBytes after a seek to 20",
       [&overBytes](BinHandle& hh) {
         seekBin(hh, 20);
         return overBytes(bufferBytes(hh));
       },
       20},
      {"withBinBuffer after a seek to 20",
       [&overBytes](BinHandle& hh) {
         seekBin(hh, 20);
         return withBinBuffer(hh, overBytes);
       },
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BinHandle h = openBinMem(64);
    for (Byte b = 1; b <= 4; ++b) putByte(h, b);
    const Bytes before(h.data(), h.data() + 64);
    Store store;
    refuseWide(h, [&](BinHandle& hh) { store = c.take(hh); });
    ASSERT_TRUE(store);
    // The bytes are as they stood, the block's still counted as written.
    EXPECT_EQ(h.cursor(), 4);
    EXPECT_EQ(Bytes(h.data(), h.data() + 64), before);
    EXPECT_EQ(h.written(), c.blockEnd);
    // A word store of the next value takes the bytes past the mark to be zero.
    store(10, 0x77);
    binaryInt.put_(h, 5);
    EXPECT_EQ(h.data()[4], 5);
    EXPECT_EQ(h.data()[10], 0x77);
    // A later refused list from 8 puts back the bytes it wrote over as they stood.
    const Int far = std::min<Int>(30, c.blockEnd - 5);
    store(far, 0x66);
    seekBin(h, 8);
    refuseWide(h, [](BinHandle& hh) {
      seekBin(hh, 40);
      putByte(hh, 1);
    });
    EXPECT_EQ(h.cursor(), 8);
    EXPECT_EQ(h.data()[10], 0x77);
    EXPECT_EQ(h.data()[far], 0x66);
  }
}

// A hook of a refused list that grew the handle stores bytes before the list's start: the refusal
// goes back to the old buffer and keeps those stores, as it does without growth, but for bytes at
// or past the mark the list began with, which it zeroes.
TEST(ListUndoProperty, StoresBeforeTheStartOfARefusedListThatGrewTheHandleStay) {
  struct Case {
    const char* name;
    Int filled; // bytes of 0x5A written from 0 (the list starts at 100)
    bool borrowed;
    std::function<void(BinHandle& hh, BinHandle& second)> hook;
    std::vector<std::pair<Int, Byte>> expected;
  };
  // Through the scenario's second cursor: a write at `past`, which grows the handle, then the
  // stores.
  const auto throughSecond = [](Int past, std::vector<std::pair<Int, Byte>> stores) {
    return [past, stores](BinHandle&, BinHandle& second) {
      seekBin(second, past);
      putByte(second, 3);
      for (const auto& [at, b] : stores) {
        seekBin(second, at);
        putByte(second, b);
      }
    };
  };
  const Case cases[] = {
      {"through a second cursor", 256, false, throughSecond(1000, {{10, 0xAB}}), {{10, 0xAB}, {11, 0x5A}}},
      {"through the list's cursor, after expandBin",
       256,
       false,
       [](BinHandle& hh, BinHandle&) {
         expandBin(hh, 2000);
         seekBin(hh, 10);
         putByte(hh, 0xA1);
         putByte(hh, 0xA2);
         seekBin(hh, 120);
       },
       {{9, 0x5A}, {10, 0xA1}, {11, 0xA2}, {12, 0x5A}}},
      {"through writableData, after a write past the capacity",
       256,
       false,
       [](BinHandle& hh, BinHandle&) {
         seekBin(hh, 700);
         putByte(hh, 9);
         hh.writableData()[99] = 0xAB;
       },
       {{99, 0xAB}, {100, 0x5A}}},
      {"over borrowed bytes", 256, true, throughSecond(300, {{0, 0xAB}}), {{0, 0xAB}, {1, 0x5A}}},
      {"below the mark and past it", 50, false, throughSecond(1000, {{10, 0xAB}, {70, 0xCD}}), {{10, 0xAB}, {70, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes caller(256, 0x5A);
    BinHandle h = openBinMem(256);
    if (c.borrowed) {
      h = unsafeUnpackBinBuffer(platform::bytes::ByteString(std::span<const Byte>(caller)));
    } else {
      for (Int i = 0; i < c.filled; ++i) putByte(h, 0x5A);
    }
    seekBin(h, 100);
    BinHandle second = h.withOwnCursor();
    const Byte* const buffer = h.data();
    const Bytes before(h.data(), h.data() + 256);
    refuseWide(h, [&](BinHandle& hh) { c.hook(hh, second); });
    ASSERT_EQ(h.data(), buffer);
    EXPECT_EQ(h.capacity(), 256);
    EXPECT_EQ(h.cursor(), 100);
    EXPECT_EQ(h.written(), c.borrowed ? 256 : c.filled);
    Bytes expected = before;
    for (const auto& [at, b] : c.expected) expected[static_cast<std::size_t>(at)] = b;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(h.data()[i], expected[i]) << "byte " << i;
  }
}

} // namespace
} // namespace handlecodec::list_model
