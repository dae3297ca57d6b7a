// The expression family besides expressions themselves, byte-exact, both ways: every constructor of patterns,
// statements, guards, bodies and ranges and of matches and clauses; examples of their lists (the list form of every
// record is checked in record_checks.h) and a list whose element fails to write; what their readers reject; the buffer
// requests of the counts inside their values.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "astcodec/tests/terms_fixtures.h"
#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace {

using namespace astcodec::testing::terms;
using namespace astcodec;
using platform::bytes::Byte;
using platform::testing::flat;

template <class T> using Vectors = platform::testing::Rows<T>;
using platform::testing::pinsRows;

// Checks each vector both ways; for a sum, the vectors come in tag order, one per constructor at least.
template <class T> void checkEveryConstructor(const Binary<T>& record, const Vectors<T>& cases, std::size_t count) {
  EXPECT_TRUE(platform::testing::coversEveryTag(cases, count));
  pinsRows(record, cases);
}

const std::string int1 = "0000000000000001";
const std::string int2 = "0000000000000002";

TEST(Patterns, EveryConstructorBothWays) {
  checkEveryConstructor(binaryPat,
                        Vectors<Pat>{
                            {Pat_0{Lit(Lit_0{U'A'})}, "00 00 41"},
                            {Pat_1{name()}, "01" + N},
                            {Pat_2{{pat()}}, "02" + c1 + P},
                            {Pat_3{{}}, "03" + c0},
                            {Pat_4{pat(), 1, 2}, "04" + P + int1 + int2},
                            {Pat_5{name(), {type()}, {pat()}}, "05" + N + c1 + T + c1 + P},
                            {Pat_6{pat(), name(), Pat(Pat_1{name()})}, "06" + P + N + "01" + N},
                            {Pat_7{Pat(Pat_1{name()}), name(), pat()}, "07 01" + N + N + P},
                            {Pat_8{pat()}, "08" + P},
                            {Pat_9{Pat(Pat_8{pat()})}, "09 08" + P},
                            {Pat_10{pat()}, "0a" + P},
                            {Pat_11{name(), pat()}, "0b" + N + P},
                            {Pat_12{}, "0c"},
                            {Pat_13{name(), {{name(), pat()}}}, "0d" + N + c1 + N + P},
                            {Pat_14{{pat(), Pat(Pat_1{name()})}}, "0e" + c2 + P + "01" + N},
                            {Pat_15{Pat(Pat_15{pat(), type()}), type17()}, "0f 0f" + P + T + T17},
                            {Pat_16{exp(), pat()}, "10" + E + P},
                        },
                        17);
}

TEST(Patterns, ExamplesOfTheLayout) {
  pinsRows(binaryPat, Vectors<Pat>{
                          {Pat_8{pat()}, "08 0c"},
                          {Pat_7{pat(), Name{OccName{"a"}, NameFlavour_0{}}, pat()}, "07 0c 0000000000000001 61 00 0c"},
                          {Pat_2{{}}, "02" + c0},
                          {Pat_4{pat(), 1, 2}, "04 0c 0000000000000001 0000000000000002"},
                          {Pat_16{exp(), pat()}, "10 1c 0000000000000000 0c"},
                          {Pat_13{name(), {}}, "0d" + N + c0},
                          {Pat_5{name(), {}, {}}, "05" + N + c0 + c0},
                          {Pat_14{{}}, "0e" + c0},
                      });
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryPat.putList({pat(), pat(), pat()}))),
            hexOf("0000000000000003 0c0c0c"));
  const std::vector<Pat> many(300, pat());
  std::string manyBytes = "000000000000012c";
  for (int i = 0; i < 300; ++i) manyBytes += P;
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryPat.putList(many))), hexOf(manyBytes));
}

TEST(Statements, EveryConstructorBothWays) {
  checkEveryConstructor(binaryStmt,
                        Vectors<Stmt>{
                            {Stmt_0{pat(), exp()}, "00" + P + E},
                            {Stmt_1{{dec()}}, "01" + c1 + D},
                            {Stmt_1{{}}, "01" + c0},
                            {Stmt_2{exp()}, "02" + E},
                            {Stmt_3{{{}, {stmt()}}}, "03" + c2 + c0 + c1 + S},
                            {Stmt_3{{}}, "03" + c0},
                            {Stmt_3{{{}, {Stmt(Stmt_4{})}}}, "03" + c2 + c0 + c1 + "04" + c0},
                            {Stmt_3{{{}}}, "03" + c1 + c0},
                            {Stmt_4{{stmt()}}, "04" + c1 + "02" + E},
                            {Stmt_4{{}}, "04" + c0},
                        },
                        5);
}

TEST(Guards, EveryConstructorBothWays) {
  checkEveryConstructor(binaryGuard,
                        Vectors<Guard>{
                            {Guard_0{exp()}, "00 1c 0000000000000000"},
                            {Guard_1{{}}, "01" + c0},
                            {Guard_1{{stmt()}}, "01" + c1 + S},
                        },
                        2);
}

TEST(Bodies, EveryConstructorBothWays) {
  checkEveryConstructor(binaryBody,
                        Vectors<Body>{
                            {Body_0{{}}, "00" + c0},
                            {Body_0{{{Guard(Guard_0{exp29()}), exp()}}}, "00" + c1 + "00" + E29 + E},
                            {Body_1{exp()}, "01 1c 0000000000000000"},
                        },
                        2);
}

TEST(Ranges, EveryConstructorBothWays) {
  checkEveryConstructor(binaryRange,
                        Vectors<Range>{
                            {Range_0{exp()}, "00" + E},
                            {Range_1{exp(), exp29()}, "01" + E + E29},
                            {Range_2{exp29(), exp()}, "02" + E29 + E},
                            {Range_3{exp(), exp29(), expA()}, "03" + E + E29 + EA},
                        },
                        4);
}

// Products: no tag, the fields in order.
TEST(MatchesAndClauses, FieldsInOrderWithoutTag) {
  pinsRows(binaryMatch, Vectors<Match>{
                            {match(), "0c 01 1c 0000000000000000 0000000000000000"},
                            {Match{Pat(Pat_1{name()}), Body(Body_0{}), {dec()}}, "01" + N + "00" + c0 + c1 + D},
                        });
  pinsRows(binaryClause, Vectors<Clause>{
                             {clause(), c0 + "01" + E + c0},
                             {Clause{{pat()}, Body(Body_0{}), {dec()}}, c1 + P + "00" + c0 + c1 + D},
                         });
  // A declaration of clauses nests them with the same layout.
  EXPECT_TRUE(pinsBytes(binaryDec, Dec(Dec_0{name(), {clause()}}), "00" + N + c1 + C));
  const Clause nested{{}, Body(Body_1{exp()}), {Dec(Dec_0{name(), {clause()}})}};
  EXPECT_TRUE(pinsBytes(binaryClause, nested, c0 + "01" + E + c1 + "00" + N + c1 + C));
}

// Constructors with the same fields, within a type and across types, differ in the tag byte alone.
TEST(Twins, DifferOnlyInTheTag) {
  EXPECT_TRUE(differOnlyInTheTag(binaryPat, Pat(Pat_2{{pat()}}), binaryPat, Pat(Pat_3{{pat()}})));
  EXPECT_TRUE(differOnlyInTheTag(binaryPat, Pat(Pat_2{{pat()}}), binaryPat, Pat(Pat_14{{pat()}})));
  EXPECT_TRUE(
      differOnlyInTheTag(binaryPat, Pat(Pat_6{pat(), name(), pat()}), binaryPat, Pat(Pat_7{pat(), name(), pat()})));
  EXPECT_TRUE(differOnlyInTheTag(binaryPat, Pat(Pat_8{pat()}), binaryPat, Pat(Pat_9{pat()})));
  EXPECT_TRUE(differOnlyInTheTag(binaryPat, Pat(Pat_8{pat()}), binaryPat, Pat(Pat_10{pat()})));
  EXPECT_TRUE(
      differOnlyInTheTag(binaryRange, Range(Range_1{exp(), exp29()}), binaryRange, Range(Range_2{exp(), exp29()})));
  const std::vector<std::pair<Guard, Exp>> pairs{{guard(), exp()}};
  EXPECT_TRUE(differOnlyInTheTag(binaryBody, Body(Body_0{pairs}), binaryExp, Exp(Exp_15{pairs})));
  EXPECT_TRUE(differOnlyInTheTag(binaryGuard, Guard(Guard_1{{stmt()}}), binaryStmt, Stmt(Stmt_4{{stmt()}})));
  EXPECT_TRUE(differOnlyInTheTag(binaryGuard, Guard(Guard_0{exp()}), binaryBody, Body(Body_1{exp()})));
}

// Each level of nesting adds its tag byte, and reads back as deep as it was written.
TEST(Patterns, EachLevelOfNestingAddsItsTag) {
  Pat nested = pat();
  std::string bytes = P;
  const std::pair<Pat (*)(Pat), const char*> levels[] = {
      {[](Pat p) { return Pat(Pat_8{p}); }, "08"},
      {[](Pat p) { return Pat(Pat_9{p}); }, "09"},
      {[](Pat p) { return Pat(Pat_10{p}); }, "0a"},
      {[](Pat p) {
         return Pat(Pat_15{p, type()});
       },
       "0f"},
  };
  for (int level = 0; level < 200; ++level) {
    const auto& [wrap, tag] = levels[level % 4];
    nested = wrap(nested);
    bytes = tag + bytes + (level % 4 == 3 ? T : "");
  }
  EXPECT_TRUE(pinsBytes(binaryPat, nested, bytes));
}

// A list: the count, then each element as written alone.
TEST(Lists, TheCountThenEachElement) {
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryMatch.putList({match(), match()}))), hexOf(c2 + M + M));
}

TEST(Reading, TagsFromTheConstructorCountAreRejectedAtTheirOffset) {
  EXPECT_TRUE(failsAt(binaryPat, "11", 0, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryStmt, "05", 0, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryRange, "04", 0, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryBody, "02", 0, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryGuard, "02", 0, messages::invalidTag));
  // Values nested in place.
  EXPECT_TRUE(failsAt(binaryPat, "00 0b 41", 1, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryPat, "16", 0, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryPat, "0f 0c 1c", 2, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryPat, "10 20 0c", 1, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryStmt, "00 11" + E, 1, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryStmt, "00 0c 20", 2, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryStmt, "03" + c1 + c1 + "05", 17, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryMatch, "0c 02", 1, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryClause, c0 + "02", 8, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryBody, "00" + c1 + "02", 9, messages::invalidTag));
  EXPECT_TRUE(failsAt(binaryRange, "03" + E + E29 + "20", 19, messages::invalidTag));
}

TEST(Reading, InputEndingInsideAnyFieldFails) {
  EXPECT_TRUE(
      failsAtEveryCut(binaryPat, "05" + N + c1 + T + c1 + P, Reads::of({rTag, rN, rCount, rTag, rCount, rTag})));
  EXPECT_TRUE(failsAtEveryCut(binaryPat, "04" + P + int1 + int2, Reads::of({rTag, rTag, {8, 8}})));
  EXPECT_TRUE(failsAtEveryCut(binaryPat, "0d" + N + c1 + N + P, Reads::of({rTag, rN, rCount, rN, rTag})));
  EXPECT_TRUE(failsAtEveryCut(binaryStmt, "03" + c2 + c0 + c1 + S, Reads::of({rTag, rCount, rCount, rCount, rS})));
  EXPECT_TRUE(failsAtEveryCut(binaryBody, "00" + c1 + G + E, Reads::of({rTag, rCount, rS, rE})));
  EXPECT_TRUE(
      failsAtEveryCut(binaryMatch, "01" + N + "00" + c0 + c1 + D, Reads::of({rTag, rN, rTag, rCount, rCount, rE})));
  EXPECT_TRUE(
      failsAtEveryCut(binaryClause, c1 + P + "00" + c0 + c1 + D, Reads::of({rCount, rTag, rTag, rCount, rCount, rE})));
  EXPECT_TRUE(failsAtEveryCut(binaryRange, "03" + E + E29 + EA, Reads::of({rTag, rE, rE, rEA})));
}

// A read that fails inside a later field has read the earlier ones: it fails where the read that runs out starts,
// after their end.
TEST(Reading, FailuresInsideALaterFieldComeAfterTheEarlierFields) {
  EXPECT_TRUE(failsAt(binaryClause, c0, 8, messages::endOfInput));             // the body's tag
  EXPECT_TRUE(failsAt(binaryStmt, "00 0c 1c 00 00", 3, messages::endOfInput)); // the expression's string count
  EXPECT_TRUE(failsAt(binaryRange, "03" + E + E29 + "1c 00", 20, messages::endOfInput)); // the third's string count
  EXPECT_TRUE(failsAt(binaryMatch, "0c 01" + E, 11, messages::endOfInput));              // the declarations' count
}

TEST(BufferRequests, ListCountsAskForEightBytesWhereTheyStand) {
  // A clause starts with its pattern count: 7 free bytes ask for 8 at 0; with 8 the body's tag asks for its byte.
  EXPECT_TRUE(asksFor(binaryClause.put(clause()), {7, 64}, {{8, 0}}));
  EXPECT_TRUE(asksFor(binaryClause.put(clause()), {8, 64}, {{1, 8}}));
  // After a tag, and inside a nested value.
  EXPECT_TRUE(asksFor(binaryStmt.put(Stmt(Stmt_4{})), {8, 64}, {{8, 1}}));
  EXPECT_TRUE(asksFor(binaryStmt.put(Stmt(Stmt_3{{{}}})), {9, 64}, {{8, 9}}));
  EXPECT_TRUE(asksFor(binaryGuard.put(Guard(Guard_1{{Stmt(Stmt_4{})}})), {12, 64}, {{8, 10}}));
  EXPECT_TRUE(asksFor(binaryPat.put(Pat(Pat_9{Pat(Pat_2{})})), {9, 64}, {{8, 2}}));
  EXPECT_EQ(hex(runScheduled({9, 64}, binaryStmt.put(Stmt(Stmt_3{{{}}}))).bytes), hexOf("03" + c1 + c0));
}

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

// Inside a value written directly, a list field's count is written before any element, so when writing an element
// fails, the count and the elements before it are already in the output. (A list written by a list's writer is
// refused before its count: Nesting.ARefusedListLeavesNoBytesBehind.)
TEST(ListForm, AFailingElementComesAfterTheCountAndTheElementsBeforeIt) {
  const std::vector<Exp> list{exp(), exp29(), Exp(Exp_28{"\xff"})};
  platform::bytes::ScheduledDriver driver({4096});
  platform::bytes::BufferWriter w(driver, driver.start());
  EXPECT_THROW(binaryExp.write(w, Exp(Exp_22{list})), std::invalid_argument);
  const std::string before = hex(driver.finish(w.position()));
  EXPECT_EQ(before.substr(0, hexOf("16" + countHex(3) + E + E29).size()), hexOf("16" + countHex(3) + E + E29));
}

} // namespace
