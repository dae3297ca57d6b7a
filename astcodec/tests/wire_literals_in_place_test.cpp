// Literals inside expressions, patterns and types: the holder's tag, then exactly the literal's own
// bytes, read in place; failures and buffer requests inside the nested literal.
#include <gtest/gtest.h>

#include <vector>

#include "astcodec/tests/wire_literal_vectors.h"
#include "astcodec/tests/wire_small_fixtures.h"

namespace {

using namespace astcodec::testing;

TEST(LiteralsInPlace, AfterTheHoldersTag) {
  for (const auto& [lit, bytes] : literalVectors()) {
    EXPECT_TRUE(pinsBytes(binaryExp, Exp(Exp_2{lit}), "02" + bytes));
    EXPECT_TRUE(pinsBytes(binaryPat, Pat(Pat_0{lit}), "00" + bytes));
  }
  for (const auto& [lit, bytes] : typeLiteralVectors())
    EXPECT_TRUE(pinsBytes(binaryType, Type(Type_25{lit}), "19" + bytes));
}

TEST(LiteralsInPlace, FailuresInsideTheLiteral) {
  EXPECT_TRUE(failsAt(binaryExp, "02 0B", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryPat, "00 0B", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryType, "19 03", 1, invalidTag));
  EXPECT_TRUE(failsInsideInteger(binaryExp, "02 04", "00 FFFFFFFF"));
  EXPECT_TRUE(failsInsideInteger(binaryPat, "00 05", "01 01 0000000000000004 00000080"));
  EXPECT_TRUE(failsInsideInteger(binaryType, "19 00", "00 00000001"));
}

TEST(LiteralsInPlace, AWriteResumesInsideTheLiteral) {
  // Expression tag, literal tag, then 9 free bytes where the long integer's header needs 10.
  EXPECT_TRUE(asksFor(binaryExp.put(Exp(Exp_2{Lit(Lit_2{Integer::fromString("2147483648")})})), {11, 64},
                      (std::vector<BufferRequest>{{10, 2}})));
  EXPECT_TRUE(asksFor(binaryPat.put(Pat(Pat_0{Lit(Lit_10{U'A'})})), {5, 64}, (std::vector<BufferRequest>{{4, 2}})));
  EXPECT_TRUE(
      asksFor(binaryType.put(Type(Type_25{TyLit(TyLit_2{0x20AC})})), {4, 64}, (std::vector<BufferRequest>{{4, 2}})));
}

} // namespace
