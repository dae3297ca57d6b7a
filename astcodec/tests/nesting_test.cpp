// Deeply nested input fails cleanly; trees at the nesting limit encode, decode and are destroyed
// without exhausting the stack; the writer refuses what the reader would refuse.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

#include "astcodec/astcodec.h"
#include "astcodec/tests/stack_use.h"
#include "platform/testing/test_kit.h"

namespace {

using namespace astcodec;
using namespace platform::testing;
using namespace platform::syntax;

constexpr Byte kParens = 26; // the expression constructor whose only field is an expression

// `levels` nested expressions: parentheses around parentheses around an empty string literal.
Exp nested(int levels) {
  Exp e(Exp_29{""});
  for (int i = 1; i < levels; ++i) e = Exp(Exp_26{std::move(e)});
  return e;
}

TEST(Nesting, LimitIsLargeEnoughForRealPrograms) { EXPECT_GE(maxNestingDepth, 2000); }

TEST(Nesting, MegabytesOfOneSelfNestingTagFailCleanlyAtTheLimit) {
  const std::vector<Byte> input(3 << 20, kParens);
  auto result = platform::stream::runGetOrFail(binaryExp, whole(input));
  ASSERT_EQ(result.index(), 0u);
  EXPECT_EQ(std::get<0>(result).message, platform::stream::messages::tooDeep);
  EXPECT_EQ(std::get<0>(result).offset, maxNestingDepth);
  // The same through a list of expressions and through patterns inside expressions.
  std::vector<Byte> inList = bytesOf("00 00 00 00 00 00 00 01");
  inList.insert(inList.end(), input.begin(), input.begin() + 100000);
  auto listed = platform::stream::runGetOrFail(binaryExp, whole([&] {
                                                 std::vector<Byte> v{22};
                                                 v.insert(v.end(), inList.begin(), inList.end());
                                                 return v;
                                               }()));
  ASSERT_EQ(listed.index(), 0u);
  EXPECT_EQ(std::get<0>(listed).message, platform::stream::messages::tooDeep);
}

// The bytes of `levels` nested expressions: a parentheses tag per level, then the empty string
// literal (its tag, then a count of zero).
std::vector<Byte> nestedBytes(int levels) {
  std::vector<Byte> bytes(static_cast<std::size_t>(levels - 1), kParens);
  const std::vector<Byte> leaf = bytesOf("1D 00 00 00 00 00 00 00 00");
  bytes.insert(bytes.end(), leaf.begin(), leaf.end());
  return bytes;
}

TEST(Nesting, TreeAtTheLimitEncodesDecodesAndIsDestroyed) {
  const Exp deepest = nested(maxNestingDepth);
  const auto bytes = written([&](BufferWriter& w) { binaryExp.write(w, deepest); });
  EXPECT_EQ(hex(bytes), hex(nestedBytes(maxNestingDepth)));
  auto result = platform::stream::runGetOrFail(binaryExp, whole(bytes));
  ASSERT_EQ(result.index(), 1u) << std::get<0>(result).message;
  EXPECT_TRUE(std::get<1>(result).value == deepest);
}

// One level deeper than the reader accepts: put refuses it before returning any byte, and get
// fails at the level past the limit.
TEST(Nesting, OneLevelDeeperIsRefusedByPutAndByGet) {
  const Exp tooDeep = nested(maxNestingDepth + 1);
  const auto refusedWith = [](const std::function<void()>& encode) {
    try {
      encode();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no refusal");
  };
  const std::string refusal(platform::stream::messages::tooDeepToWrite);
  EXPECT_EQ(refusedWith([&] { (void)platform::bytes::toLazyByteString(binaryExp.put(tooDeep)); }), refusal);
  EXPECT_EQ(refusedWith([&] { (void)written([&](BufferWriter& w) { binaryExp.write(w, tooDeep); }); }), refusal);
  EXPECT_EQ(refusedWith([&] {
              (void)platform::bytes::toLazyByteString(binaryExp.putList({Exp(), tooDeep}));
            }),
            refusal);
  // Inside another value, through a box, the count goes on.
  const Exp wrapped(Exp_26{nested(maxNestingDepth)});
  EXPECT_EQ(refusedWith([&] { (void)platform::bytes::toLazyByteString(binaryExp.put(wrapped)); }), refusal);
  // A refusal leaves the writer able to write the deepest accepted value again.
  EXPECT_EQ(written([&](BufferWriter& w) { binaryExp.write(w, nested(maxNestingDepth)); }).size(),
            nestedBytes(maxNestingDepth).size());

  auto rejected = platform::stream::runGetOrFail(binaryExp, whole(nestedBytes(maxNestingDepth + 1)));
  ASSERT_EQ(rejected.index(), 0u);
  EXPECT_EQ(std::get<0>(rejected).message, platform::stream::messages::tooDeep);
  EXPECT_EQ(std::get<0>(rejected).offset, maxNestingDepth);
}

// Decoding and encoding at the limit stay well inside the default 8 MiB stack of a thread, whatever
// the build; the figures per level are printed for the record.
TEST(Nesting, TheLimitFitsInTheDefaultStack) {
  constexpr std::size_t defaultStack = std::size_t{8} << 20;
  const int half = maxNestingDepth / 2;
  const auto decodeStack = [](int levels) {
    const auto input = whole(nestedBytes(levels));
    return astcodec::tests::stackUsedBy([&] {
      auto result = platform::stream::runGetOrFail(binaryExp, input);
      if (result.index() != 1) throw std::runtime_error("decoding failed");
    });
  };
  const auto encodeStack = [](int levels) {
    const Exp value = nested(levels);
    return astcodec::tests::stackUsedBy([&] { (void)platform::bytes::toLazyByteString(binaryExp.put(value)); });
  };
  const std::size_t decodeAtLimit = decodeStack(maxNestingDepth);
  const std::size_t encodeAtLimit = encodeStack(maxNestingDepth);
  const double decodePerLevel = static_cast<double>(decodeAtLimit - decodeStack(half)) / (maxNestingDepth - half);
  const double encodePerLevel = static_cast<double>(encodeAtLimit - encodeStack(half)) / (maxNestingDepth - half);
  std::cout << "stack per level: decode " << decodePerLevel << " bytes, encode " << encodePerLevel
            << " bytes; at the limit of " << maxNestingDepth << ": decode " << decodeAtLimit << ", encode "
            << encodeAtLimit << " bytes\n";
  EXPECT_LT(decodeAtLimit, defaultStack / 2);
  EXPECT_LT(encodeAtLimit, defaultStack / 2);
}

} // namespace
