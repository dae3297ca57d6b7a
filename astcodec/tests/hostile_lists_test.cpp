// Lists whose count announces more elements than the input holds: reading fails at the first bad element without
// reserving memory for the count, whatever the size of the element type.
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "astcodec/astcodec.h"
#include "platform/testing/memory_limit.h"
#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace {

using platform::testing::bytesOf;
using platform::testing::countHex;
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
    if (result.index() != 0 || std::get<0>(result).offset != static_cast<std::int64_t>(elementsAt))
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
      return result.index() == 0 && std::get<0>(result).offset == 9 &&
             std::get<0>(result).message == platform::stream::messages::invalidTag;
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

} // namespace
