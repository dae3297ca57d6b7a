// Byte-exact vectors of every expression constructor, both ways, and what reading expressions rejects: tags out of
// range (also of values nested in place), the empty non-empty list, input ending inside a field. Then the buffer
// requests of the steps that store bytes themselves.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "astcodec/tests/terms_fixtures.h"
#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace {

using namespace astcodec::testing::terms;
using astcodec::binaryExp;

const std::string one = "0000000000000001";
const std::string minusOne = "ffffffffffffffff";

// One vector per constructor, tag order. Fields of one kind hold different values, so that two fields written in the
// wrong order show.
platform::testing::Rows<Exp> everyConstructor() {
  return {
      {Exp_0{name()}, "00" + N},
      {Exp_1{name()}, "01" + N},
      {Exp_2{Lit(Lit_0{U'A'})}, "02 00 41"},
      {Exp_3{exp(), exp29()}, "03" + E + E29},
      {Exp_4{exp(), type()}, "04" + E + T},
      {Exp_5{std::nullopt, exp(), exp29()}, "05 00" + E + "01" + E29},
      {Exp_6{exp(), exp29(), expA()}, "06" + E + E29 + EA},
      {Exp_7{exp()}, "07" + E},
      {Exp_8{{pat()}, exp()}, "08" + c1 + P + E},
      {Exp_9{{match()}}, "09" + c1 + M},
      {Exp_10{{clause()}}, "0a" + c1 + C},
      {Exp_11{{std::nullopt, exp()}}, "0b" + c2 + "00 01" + E},
      {Exp_12{{exp29()}}, "0c" + c1 + "01" + E29},
      {Exp_13{exp(), 1, -1}, "0d" + E + one + minusOne},
      {Exp_14{exp(), exp29(), expA()}, "0e" + E + E29 + EA},
      {Exp_15{{{guard(), exp()}}}, "0f" + c1 + G + E},
      {Exp_16{{dec()}, exp()}, "10" + c1 + D + E},
      {Exp_17{exp(), {match()}}, "11" + E + c1 + M},
      {Exp_18{ModName{"M"}, {stmt()}}, "12 01" + c1 + "4d" + c1 + S},
      {Exp_19{std::nullopt, {}}, "13 00" + c0},
      {Exp_20{{stmt()}}, "14" + c1 + S},
      {Exp_21{Range(Range_1{exp(), exp29()})}, "15 01" + E + E29},
      {Exp_22{{exp(), exp29()}}, "16" + c2 + E + E29},
      {Exp_23{exp(), type()}, "17" + E + T},
      {Exp_24{name(), {{name(), exp()}}}, "18" + N + c1 + N + E},
      {Exp_25{exp29(), {{name(), exp()}}}, "19" + E29 + c1 + N + E},
      {Exp_26{exp()}, "1a" + E},
      {Exp_27{name()}, "1b" + N},
      {Exp_28{"abc"}, "1c" + countHex(3) + "616263"},
      {Exp_29{""}, "1d" + c0},
      {Exp_30{exp(), "\xc3\xa9"}, "1e" + E + c1 + "c3a9"},
      {Exp_31{NonEmpty<String>("a", {"b"})}, "1f" + c2 + c1 + "61" + c1 + "62"},
  };
}

TEST(Expressions, EveryConstructorBothWays) {
  const auto cases = everyConstructor();
  ASSERT_EQ(cases.size(), 32u);
  EXPECT_TRUE(platform::testing::coversEveryTag(cases, 32));
  platform::testing::pinsRows(binaryExp, cases);
}

TEST(Expressions, ExamplesOfTheLayout) {
  const std::pair<Exp, std::string> cases[] = {
      // 11 bytes: the tag, the name's count, 'x', the flavour.
      {Exp_0{name()}, "00 0000000000000001 78 00"},
      {Exp_28{""}, "1c 0000000000000000"},
      {Exp_7{exp()}, "07 1c 0000000000000000"},
      {Exp_22{{}}, "16 0000000000000000"},
      {Exp_5{std::nullopt, exp(), std::nullopt}, "05 00 1c 0000000000000000 00"},
      {Exp_5{exp(), exp29(), expA()}, "05 01" + E + E29 + "01" + EA},
      {Exp_13{exp(), 1, 2}, "0d 1c 0000000000000000 0000000000000001 0000000000000002"},
      {Exp_31{NonEmpty<String>("a", {})}, "1f 0000000000000001 0000000000000001 61"},
      {Exp_31{NonEmpty<String>("", {})}, "1f 0000000000000001 0000000000000000"},
      {Exp_30{exp(), ""}, "1e" + E + c0},
      {Exp_11{{}}, "0b" + c0},
      {Exp_12{{}}, "0c" + c0},
      {Exp_9{{}}, "09" + c0},
      {Exp_10{{}}, "0a" + c0},
      {Exp_15{{}}, "0f" + c0},
      {Exp_20{{}}, "14" + c0},
      {Exp_8{{}, exp()}, "08" + c0 + E},
      {Exp_16{{}, exp()}, "10" + c0 + E},
      {Exp_16{{}, exp29()}, "10" + c0 + E29},
      {Exp_18{std::nullopt, {}}, "12 00" + c0},
      {Exp_24{name(), {}}, "18" + N + c0},
      {Exp_7{Exp(Exp_7{Exp(Exp_0{name()})})}, "07 07 00" + N},
      {Exp_21{Range(Range_0{exp()})}, "15 00" + E},
  };
  for (const auto& [value, bytes] : cases) EXPECT_TRUE(pinsBytes(binaryExp, value, bytes)) << bytes;
}

// Constructors with the same fields differ in the tag byte alone.
TEST(Expressions, TwinConstructorsDifferOnlyInTheTag) {
  const std::pair<Exp, Exp> twins[] = {
      {Exp_0{name()}, Exp_1{name()}},
      {Exp_0{name()}, Exp_27{name()}},
      {Exp_7{exp()}, Exp_26{exp()}},
      {Exp_6{exp(), exp29(), expA()}, Exp_14{exp(), exp29(), expA()}},
      {Exp_4{exp(), type()}, Exp_23{exp(), type()}},
      {Exp_11{{exp()}}, Exp_12{{exp()}}},
      {Exp_18{std::nullopt, {stmt()}}, Exp_19{std::nullopt, {stmt()}}},
      {Exp_28{"ab"}, Exp_29{"ab"}},
  };
  for (const auto& [a, b] : twins) EXPECT_TRUE(differOnlyInTheTag(binaryExp, a, binaryExp, b));
}

// Each level of nesting adds its tag byte, and reads back as deep as it was written.
TEST(Expressions, EachLevelOfNestingAddsItsTag) {
  Exp nested = exp();
  std::string bytes = E;
  for (int level = 0; level < 300; ++level) {
    nested = level % 2 == 0 ? Exp(Exp_7{nested}) : Exp(Exp_26{nested});
    bytes = (level % 2 == 0 ? "07" : "1a") + bytes;
  }
  EXPECT_TRUE(pinsBytes(binaryExp, nested, bytes));
}

TEST(Expressions, Lists) {
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryExp.putList({exp(), Exp(Exp_7{exp29()})}))),
            hexOf(c2 + E + "07" + E29));
}

TEST(Expressions, TagsFromTheConstructorCountAreRejectedAtTheirOffset) {
  const std::pair<std::string, std::int64_t> cases[] = {
      {"20", 0},
      {"ff", 0},
      {"07 20", 1},               // a nested expression
      {"02 0b", 1},               // the literal of constructor 2, read in place
      {"15 04", 1},               // the range of constructor 21
      {"04" + E + "1c", 10},      // the type of constructor 4
      {"08" + c1 + "11", 9},      // an element of the pattern list
      {"16" + c2 + E + "20", 18}, // the second element of an expression list
      {"0f" + c1 + "02", 9},      // the guard of a pair
      {"14" + c1 + "05", 9},      // a statement
      {"09" + c1 + P + "02", 10}, // the body of a match
      {"10" + c1 + "1a", 9},      // a declaration
      {"05 02", 1},               // an optional value's byte other than 0 and 1
      {"12 02", 1},               // likewise for the optional module name
  };
  for (const auto& [bytes, offset] : cases)
    EXPECT_TRUE(failsAt(binaryExp, bytes + "aa", offset, messages::invalidTag)) << bytes;
}

// Constructor 31 holds a non-empty list: a count of 0 fails just after the count, wherever the expression stands, and
// the bytes after the count stay unread.
TEST(Expressions, EmptyNonEmptyListFailsAfterItsCount) {
  const std::string empty31 = "1f" + c0;
  const std::pair<std::string, std::int64_t> cases[] = {
      {empty31 + "aa", 9},         {empty31 + E, 9},
      {"07" + empty31 + "aa", 10}, {"16" + c2 + E + empty31 + E, 27},
      {"03" + empty31 + E, 10},    {"14" + c1 + "02" + empty31, 19},
  };
  for (const auto& [bytes, offset] : cases)
    EXPECT_TRUE(failsAt(binaryExp, bytes, offset, platform::stream::messages::emptyNonEmptyList)) << bytes;
}

TEST(Expressions, InputEndingInsideAnyFieldFails) {
  const std::pair<std::string, Reads> cases[] = {
      // tag, nested value, two Int fields
      {"0d" + E + one + minusOne, Reads::of({rTag, rE, {8, 8}})},
      // optional module name, list of statements
      {"12 01" + c1 + "4d" + c1 + S, Reads::of({{1, 1, 8, 1, 8}, rS})},
      // list of strings
      {"1f" + c2 + c1 + "61" + c1 + "62", {1, 8, 8, 1, 8, 1}},
      // optional values
      {"05 01" + E + E29 + "01" + EA, Reads::of({{1, 1}, rE, rE, rTag, rEA})},
      // a list of pairs
      {"0f" + c1 + G + E, Reads::of({rTag, rCount, rS, rE})},
      // a string after an expression
      {"1e" + E + c1 + "c3a9", Reads::of({rTag, rE, {8, 2}})},
  };
  for (const auto& [bytes, reads] : cases) EXPECT_TRUE(failsAtEveryCut(binaryExp, bytes, reads)) << bytes;
  // A literal's character is one read after the two tags.
  EXPECT_TRUE(failsAtEveryCut(binaryExp, "02 00 e2 82 ac", Reads{1, 1, 3}));
  // A literal's integer has a reader of its own, whose refill fails with its own message: the form byte, then the
  // 4-byte value.
  EXPECT_TRUE(failsAtEveryCut(binaryExp, "02 02 00 00 00 00 05", Reads{1, 1, 1, 4},
                              platform::stream::messages::notEnoughBytes));
  // Counts of 2^62: a list of expressions whose first element ends early, and the magnitude of an integer literal.
  EXPECT_TRUE(failsAt(binaryExp, "16 4000000000000000 1d 00", 10, messages::endOfInput));
  EXPECT_TRUE(failsAt(binaryExp, "02 02 01 01 4000000000000000 05", 12, messages::endOfInput));
  // The one element that the count announces is missing.
  EXPECT_TRUE(failsAt(binaryExp, "0b" + c1, 9, messages::endOfInput));
}

// A list count asks for 8 free bytes where it stands, after its tag and inside nested values; with exactly 8 free
// bytes it is written in place and the next writer asks for its own room.
TEST(Expressions, ListCountsAskForEightBytes) {
  EXPECT_TRUE(asksFor(binaryExp.put(Exp(Exp_22{{}})), {8, 64}, {{8, 1}}));
  EXPECT_TRUE(asksFor(binaryExp.put(Exp(Exp_22{{}})), {9, 64}, {}));
  EXPECT_TRUE(asksFor(binaryExp.put(Exp(Exp_22{{exp()}})), {9, 64}, {{1, 9}}));
  EXPECT_TRUE(asksFor(binaryExp.put(Exp(Exp_7{Exp(Exp_22{{}})})), {9, 64}, {{8, 2}}));
  EXPECT_TRUE(asksFor(binaryExp.put(Exp(Exp_10{{clause()}})), {8, 64}, {{8, 1}}));
  EXPECT_TRUE(asksFor(binaryExp.put(Exp(Exp_10{{clause()}})), {10, 64}, {{8, 9}}));
  EXPECT_TRUE(asksFor(binaryExp.put(Exp(Exp_9{{match()}})), {20, 64}, {{8, 20}}));
}

// The bytes do not depend on where the buffers break.
TEST(Expressions, BytesAreTheSameWhereverBuffersBreak) {
  for (const auto& [value, bytes, what] : everyConstructor()) {
    const std::string expected = hex(bytes.bytes);
    for (std::size_t size = 1; size <= 12; ++size)
      EXPECT_EQ(hex(runScheduled({size}, binaryExp.put(value)).bytes), expected) << size;
  }
}

} // namespace
