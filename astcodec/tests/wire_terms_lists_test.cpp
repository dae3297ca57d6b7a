// Examples of the list form (the count as 8 bytes big-endian, then each element as put writes it alone; checked for
// every record in record_checks.h), and a list whose element fails to write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "astcodec/tests/terms_fixtures.h"
#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace {

using namespace astcodec::testing::terms;
using namespace astcodec;
using platform::bytes::Byte;
using platform::testing::flat;

TEST(ListForm, ExamplesOfTheCount) {
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryNameSpace.putList({NameSpace::VarName, NameSpace::TcClsName}))),
            hexOf("0000000000000002 00 02"));
  const std::vector<Role> many(300, Role::Role_1);
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryRole.putList(many))).substr(0, 23), hexOf("000000000000012c"));
  // The same list builder run twice writes the same bytes.
  const auto builder = binaryStmt.putList({stmt(), Stmt(Stmt_4{{stmt()}})});
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(builder)), hexOf(c2 + S + "04" + c1 + S));
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(builder)), hexOf(c2 + S + "04" + c1 + S));
  // A list field of a nested value has the bytes of the same list written alone.
  const std::vector<Clause> clauses{clause(), clause()};
  const auto alone = hex(platform::bytes::toLazyByteString(binaryClause.putList(clauses)));
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryExp.put(Exp(Exp_10{clauses})))), hexOf("0a") + " " + alone);
}

// The count is written before any element, so when writing an element fails, the count and the elements before it
// are already in the output.
TEST(ListForm, AFailingElementComesAfterTheCountAndTheElementsBeforeIt) {
  const std::vector<Exp> list{exp(), exp29(), Exp(Exp_28{"\xff"})};
  platform::bytes::ScheduledDriver driver({4096});
  platform::bytes::BufferWriter w(driver, driver.start());
  EXPECT_THROW(binaryExp.putList(list).run(w), std::invalid_argument);
  const std::string before = hex(driver.finish(w.position()));
  EXPECT_EQ(before.substr(0, hexOf(countHex(3) + E + E29).size()), hexOf(countHex(3) + E + E29));
}

} // namespace
