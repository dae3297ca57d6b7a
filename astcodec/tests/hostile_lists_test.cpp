// Lists whose count announces more elements than the input holds: reading fails at the first bad element without
// reserving memory for the count, whatever the size of the element type.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "astcodec/astcodec.h"
#include "platform/bytes/scheduled_driver.h"
#include "platform/testing/memory_limit.h"
#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace {

using platform::testing::bytesOf;
using platform::testing::countHex;
using platform::testing::failedAt;
using platform::testing::hex;
using platform::testing::hexOf;
using platform::testing::refusalOf;
using platform::testing::whole;
using End = platform::testing::ChildOutcome::End;

constexpr std::size_t mib = 1 << 20;

// The head of a value whose list field then announces 2^62 elements, followed by a quarter MiB of 0xFF, which no
// element starts with (a tag out of range, or a negative count). Each element read in place would take a hundred bytes
// and more of memory.
template <class T> void expectBoundedRead(const astcodec::Binary<T>& record, const std::string& head) {
  std::vector<platform::bytes::Byte> bytes = bytesOf(head + countHex(std::uint64_t{1} << 62));
  const std::size_t elementsAt = bytes.size();
  bytes.resize(bytes.size() + mib / 4, 0xFF);
  const auto input = whole(bytes);
  const auto outcome = platform::testing::runWithMemoryLimit(16 * mib, [&] {
    const auto result = platform::stream::runGetOrFail(record, input);
    if (platform::testing::decoded(result) ||
        platform::testing::failureOf(result).offset != static_cast<std::int64_t>(elementsAt))
      throw std::runtime_error("not the failure at the first element");
  });
  EXPECT_EQ(outcome.end, End::Returned) << head << ": " << outcome;
}

TEST(HostileLists, ReadingReservesNoMoreThanTheInputJustifies) {
  if (!platform::testing::addressSpaceLimitsWork) GTEST_SKIP() << "address-space limits do not work under sanitizers";
  expectBoundedRead(astcodec::binaryExp, "10");  // declarations, then an expression
  expectBoundedRead(astcodec::binaryExp, "16");  // expressions
  expectBoundedRead(astcodec::binaryExp, "14");  // statements
  expectBoundedRead(astcodec::binaryExp, "0a");  // clauses
  expectBoundedRead(astcodec::binaryExp, "09");  // matches
  expectBoundedRead(astcodec::binaryPat, "02");  // patterns
  expectBoundedRead(astcodec::binaryClause, ""); // the clause's patterns
}

// Megabytes of input behind a count of 2^62 declarations in an expression: the read fails at the
// first element's tag (offset 9), with memory bounded by the input, not by the count.
TEST(HostileLists, LargeInputsFailAtTheFirstElementWithinTheirOwnSize) {
  for (const std::size_t size : {8 * mib, 100 * mib}) {
    std::vector<platform::bytes::Byte> bytes = bytesOf("10 40 00 00 00 00 00 00 00");
    bytes.resize(size, 0xFF);
    const auto input = whole(bytes);
    const auto failsAtTheTag = [&] {
      const auto result = platform::stream::runGetOrFail(astcodec::binaryExp, input);
      return static_cast<bool>(failedAt(result, 9, platform::stream::messages::invalidTag));
    };
    if (!platform::testing::addressSpaceLimitsWork) {
      EXPECT_TRUE(failsAtTheTag()) << size;
      continue;
    }
    const auto outcome = platform::testing::runWithMemoryLimit(32 * mib, [&] {
      if (!failsAtTheTag()) throw std::runtime_error("not the tag failure at offset 9");
    });
    EXPECT_EQ(outcome.end, End::Returned) << size << ": " << outcome;
    EXPECT_LT(outcome.addedBytes(), 32 * mib) << size;
  }
}

// Lists nested as deep as the reader allows, each announcing 2^40 elements: 9 bytes a level (an expression holding a
// list of expressions). What the open lists reserve together stays bounded by the bytes read, so the decode fails at
// the end of the input, after the innermost count, within a small multiple of its size.
TEST(HostileLists, NestedListsReserveTogetherNoMoreThanTheInputJustifies) {
  constexpr std::size_t levels = 1999;
  std::string hex;
  for (std::size_t i = 0; i < levels; ++i) hex += "16" + countHex(std::uint64_t{1} << 40);
  const std::vector<platform::bytes::Byte> bytes = bytesOf(hex);
  ASSERT_EQ(bytes.size(), 9 * levels);
  const auto input = whole(bytes);
  const auto failsAtTheEnd = [&] {
    const auto result = platform::stream::runGetOrFail(astcodec::binaryExp, input);
    return static_cast<bool>(
        failedAt(result, static_cast<std::int64_t>(bytes.size()), platform::stream::messages::endOfInput));
  };
  if (!platform::testing::addressSpaceLimitsWork) {
    EXPECT_TRUE(failsAtTheEnd());
    return;
  }
  const auto outcome = platform::testing::runWithMemoryLimit(16 * mib, [&] {
    if (!failsAtTheEnd()) throw std::runtime_error("not the end-of-input failure at the end");
  });
  EXPECT_EQ(outcome.end, End::Returned) << outcome;
}

// Units take no bytes, so the input cannot bound how many a list holds: a list of them reads at most 256, and one
// more fails with the end-of-input failure after the count, however large the count (10^7 or 2^63 - 1 would
// otherwise run for seconds or until memory is gone). The framework's list over the unit record and the engine's
// own list read alike.
constexpr auto binaryUnits = platform::stream::binaryList<astcodec::binaryUnit>();

TEST(HostileLists, AListReadsAtMost256ElementsOfNoBytes) {
  using platform::syntax::Unit;
  const std::vector<Unit> most(256);
  const platform::stream::Binary<std::vector<Unit>> engineList = platform::stream::binaryOf<std::vector<Unit>>();
  for (const auto* record : {&binaryUnits, &engineList}) {
    EXPECT_TRUE(platform::testing::readsAs(*record, "00 00 00 00 00 00 01 00", most));
    for (const char* count : {"00 00 00 00 00 00 01 01", "00 00 00 00 00 98 96 80", "7f ff ff ff ff ff ff ff"})
      EXPECT_TRUE(platform::testing::failsAt(*record, count, 8, platform::stream::messages::endOfInput)) << count;
  }
}

// What a writer writes reads back: a list of more than 256 units is refused before any of its bytes, alone or inside
// a list (which is refused before its count; put refuses the whole value before it copies it).
TEST(HostileLists, WritersRefuseMoreThan256ElementsOfNoBytes) {
  using platform::bytes::BufferWriter;
  using platform::syntax::Unit;
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryUnits.put(std::vector<Unit>(256)))),
            hexOf("00 00 00 00 00 00 01 00"));
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(astcodec::binaryUnit.putList(std::vector<Unit>(256)))),
            hexOf("00 00 00 00 00 00 01 00"));
  static constexpr auto unitLists = platform::stream::binaryOf<std::vector<std::vector<Unit>>>();
  const std::vector<std::vector<Unit>> secondTooLong{{}, std::vector<Unit>(257)};
  const std::string refusal(platform::stream::messages::tooManyBytelessElements);
  EXPECT_EQ(refusalOf([] { (void)binaryUnits.put(std::vector<Unit>(257)); }), refusal);
  EXPECT_EQ(refusalOf([] { (void)astcodec::binaryUnit.putList(std::vector<Unit>(257)); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)unitLists.put(secondTooLong); }), refusal);
  const std::vector<std::pair<std::function<void(BufferWriter&)>, std::string>> refused{
      {[](BufferWriter& w) { binaryUnits.write(w, std::vector<Unit>(257)); }, ""},
      {[](BufferWriter& w) { astcodec::binaryUnit.writeList(w, std::vector<Unit>(257)); }, ""},
      {[&](BufferWriter& w) { unitLists.write(w, secondTooLong); }, ""},
  };
  for (const auto& [write, before] : refused) {
    platform::bytes::ScheduledDriver driver({4096});
    BufferWriter w(driver, driver.start());
    EXPECT_EQ(refusalOf([&, &write = write] { write(w); }), refusal); // clang 14 captures no structured binding
    EXPECT_EQ(hex(driver.finish(w.position())), hexOf(before));
  }
}

// Memory of decoded values. Lists of one-byte elements cost the most memory per input byte: the element's size
// (absent optional expressions in a tuple, 88 bytes each here; wildcard patterns, 96). A list grows toward its count
// and never past it, so while it moves its elements it holds at most twice their size, and once read exactly their
// size; growing by doubling alone, 800,000 of them would hold room for twice as many, three times while moving.
TEST(HostileLists, DecodedListsHoldAtMostTwiceTheirElementsWhileGrowing) {
  if (!platform::testing::addressSpaceLimitsWork) GTEST_SKIP() << "address-space limits do not work under sanitizers";
  constexpr std::size_t n = 800'000;
  const auto expectWithin = [](const auto& record, const std::string& head, std::uint8_t element,
                               std::size_t bytesEach) {
    std::vector<platform::bytes::Byte> bytes = bytesOf(head + countHex(n));
    bytes.resize(bytes.size() + n, element);
    const auto input = whole(bytes);
    const auto outcome = platform::testing::runWithMemoryLimit(2 * bytesEach * n + 16 * mib, [&] {
      const auto result = platform::stream::runGetOrFail(record, input);
      if (!platform::testing::decoded(result)) throw std::runtime_error("the list did not decode");
    });
    EXPECT_EQ(outcome.end, End::Returned) << head << ": " << outcome;
  };
  expectWithin(astcodec::binaryExp, "0b", 0x00, sizeof(std::optional<platform::syntax::Exp>));
  expectWithin(platform::stream::binaryOf<std::vector<platform::syntax::Pat>>(), "", 0x0c,
               sizeof(platform::syntax::Pat));
}

} // namespace
