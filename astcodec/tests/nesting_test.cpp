// Deeply nested input fails cleanly; trees at the nesting limit encode, decode and are destroyed
// without exhausting the stack.
#include <gtest/gtest.h>

#include "astcodec/astcodec.h"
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

TEST(Nesting, TreeAtTheLimitEncodesDecodesAndIsDestroyed) {
  const Exp deepest = nested(maxNestingDepth);
  const auto bytes = written([&](BufferWriter& w) { binaryExp.write(w, deepest); });
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(maxNestingDepth) + 8);
  auto result = platform::stream::runGetOrFail(binaryExp, whole(bytes));
  ASSERT_EQ(result.index(), 1u) << std::get<0>(result).message;
  EXPECT_TRUE(std::get<1>(result).value == deepest);
  const Exp tooDeep = nested(maxNestingDepth + 1);
  const auto deeper = written([&](BufferWriter& w) { binaryExp.write(w, tooDeep); });
  auto rejected = platform::stream::runGetOrFail(binaryExp, whole(deeper));
  ASSERT_EQ(rejected.index(), 0u);
  EXPECT_EQ(std::get<0>(rejected).offset, maxNestingDepth);
}

} // namespace
