// Lists of elements whose bytes a caller's hooks decide (Writes::unknown), past their bound of
// elements of no bytes, checked against a model of the handle (list_writer_model.h): a refused list
// leaves every byte up to the capacity, the cursor, the high-water mark and the buffer as they stood
// (bytes its elements stored below its start aside), and an accepted one reads back.
#include "handlecodec/tests/list_writer_model.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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

} // namespace
} // namespace handlecodec::list_model
