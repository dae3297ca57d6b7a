/*
 * Checks the byte forms of the simple records (booleans, unit, optionals, eithers, ratios and
 * tuples) in both directions. Values go through encode and decodeAll where only the bytes matter.
 * Tests that care about position work on a handle directly and compare its cursor, because put
 * returns the cursor from before the value and a failed read keeps what it consumed. Composite
 * records take their element records as template arguments, so one expected byte list also shows
 * the order in which the elements are written.
 */
#include "handlecodec/tests/support.h"

#include <tuple>

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::bignum::Integer;

TEST(BoolRecord, WritesZeroAndOneAndRejectsOtherBytes) {
  BinHandle h = openBinMem(1);
  binaryBool.put_(h, true);
  binaryBool.put_(h, false);
  EXPECT_EQ(written(h), (Bytes{1, 0}));
  seekBin(h, 0);
  EXPECT_TRUE(binaryBool.get(h));
  EXPECT_FALSE(binaryBool.get(h));

  // A zero follows the bad byte, so the throw comes from the value and not from running out of
  // input. Cursor 1 shows that the offending byte is consumed and the next one is left.
  for (Byte bad : {Byte{2}, Byte{0xFF}}) {
    BinHandle r = handleOver({bad, 0});
    EXPECT_THROW(binaryBool.get(r), BoolConversionError);
    EXPECT_EQ(r.cursor(), 1);
  }
  BinHandle empty = handleOver({});
  expectEndOfInput([&] { binaryBool.get(empty); });
  EXPECT_EQ(empty.cursor(), 0);
}

TEST(BoolRecord, PutReturnsTheCursorBeforeTheByte) {
  BinHandle h = openBinMem(4);
  EXPECT_EQ(binaryBool.put(h, true).offset, 0);
  EXPECT_EQ(binaryBool.put(h, false).offset, 1);
}

TEST(UnitRecord, TakesNoBytesAndNeverTouchesTheHandle) {
  BinHandle h = handleOver({});
  EXPECT_EQ(binaryUnit.get(h), Unit{});
  EXPECT_EQ(h.cursor(), 0);
  BinHandle w = openBinMem(4);
  binaryBool.put_(w, true);
  // Both puts return 1, the position after the boolean: a value of no bytes shares its offset with
  // whatever is written next.
  EXPECT_EQ(binaryUnit.put(w, Unit{}).offset, 1);
  EXPECT_EQ(binaryUnit.put(w, Unit{}).offset, 1);
  EXPECT_EQ(w.cursor(), 1);
}

TEST(OptionalRecords, BothOptionalsShareOneFormAndTakeAnyNonZeroTagAsJust) {
  static constexpr auto strict = binaryStrictMaybe<binaryWord8>;
  static constexpr auto standard = binaryMaybe<binaryWord8>;
  using Strict = platform::compiler::StrictMaybe<Byte>;
  EXPECT_EQ(encode(strict, Strict()), (Bytes{0}));
  EXPECT_EQ(encode(standard, std::optional<Byte>()), (Bytes{0}));
  EXPECT_EQ(encode(strict, Strict(Byte{9})), (Bytes{1, 9}));
  EXPECT_EQ(encode(standard, std::optional<Byte>(Byte{9})), (Bytes{1, 9}));
  // Crossing the two records, writing with one and reading with the other, is what proves the
  // shared form. Separate round trips would also pass with two different layouts.
  EXPECT_EQ(decodeAll(standard, encode(strict, Strict(Byte{9}))), std::optional<Byte>(9));
  EXPECT_EQ(decodeAll(strict, encode(standard, std::optional<Byte>(9))), Strict(Byte{9}));
  EXPECT_EQ(decodeAll(strict, {5, 7}), Strict(Byte{7}));
  EXPECT_EQ(decodeAll(standard, {0xFF, 7}), std::optional<Byte>(7));

  // With an element of no bytes the tag alone carries the value, so a present unit is one byte 1
  // and stays distinct from the absent case, 0.
  static constexpr auto justUnit = binaryMaybe<binaryUnit>;
  EXPECT_EQ(encode(justUnit, std::optional<Unit>(Unit{})), (Bytes{1}));
}

TEST(EitherRecord, TagZeroIsLeftAndAnyOtherIsRight) {
  static constexpr auto either = binaryEither<binaryWord8, binaryBool>;
  using E = Either<Byte, bool>;
  EXPECT_EQ(encode(either, Left<bool>(Byte{3})), (Bytes{0, 3}));
  EXPECT_EQ(encode(either, Right<Byte>(true)), (Bytes{1, 1}));
  EXPECT_EQ(decodeAll(either, {0, 3}), E(std::in_place_index<0>, 3));
  EXPECT_EQ(decodeAll(either, {5, 1}), E(std::in_place_index<1>, true));

  // Both sides of one type stay apart.
  static constexpr auto same = binaryEither<binaryWord8, binaryWord8>;
  // The index is compared, not the value: both alternatives hold a Byte, so only the index tells
  // which side tag 1 selected.
  EXPECT_EQ(decodeAll(same, {1, 4}).index(), 1u);

  BinHandle h = openBinMem(2);
  binaryWord8.put_(h, 0xAA);
  // The value starts after 0xAA, at offset 1, and takes a tag and one byte, which leaves the
  // cursor at 3.
  EXPECT_EQ(either.put(h, Left<bool>(Byte{3})).offset, 1);
  EXPECT_EQ(h.cursor(), 3);
}

TEST(EitherRecord, AFailingElementLeavesTheTagConsumed) {
  static constexpr auto either = binaryEither<binaryWord8, binaryBool>;
  // Tag 1 selects the boolean side, and no byte is left for it. The cursor is not rewound to the
  // start of the value.
  BinHandle h = handleOver({1});
  expectEndOfInput([&] { either.get(h); });
  EXPECT_EQ(h.cursor(), 1);
}

TEST(RatioRecord, KeepsPartsAsStoredWithoutReducingOrChecking) {
  static constexpr auto ints = binaryRatio<binaryInt>;
  EXPECT_EQ(encode(ints, makeRatio<Int>(2, 4)), (Bytes{2, 4}));
  EXPECT_EQ(decodeAll(ints, {2, 4}), makeRatio<Int>(2, 4));
  // Int is in signed LEB128, where bit 6 of the last byte is the sign: 0x7F has all seven payload
  // bits set and reads as -1.
  EXPECT_EQ(decodeAll(ints, {0x7F, 0}), makeRatio<Int>(-1, 0));

  static constexpr auto integers = binaryRatio<binaryInteger>;
  // An Integer has a leading 0 byte before its number here, so the four bytes are the pairs 0, 1
  // and 0, 0: numerator one, denominator zero. Reading accepts them.
  const auto zero = decodeAll(integers, {0, 1, 0, 0});
  EXPECT_TRUE(zero.hasZeroDenominator());
  EXPECT_THROW((void)zero.toDouble(), std::domain_error); // only its use fails
  EXPECT_EQ(decodeAll(integers, {0, 2, 0, 4}), platform::bignum::Rational(2, 4));
}

// A division by zero has no parts to write: writing it raises the quotient's own error, before
// any byte.
TEST(RatioRecord, AnUndefinedQuotientIsRefusedBeforeAnyByte) {
  static constexpr auto integers = binaryRatio<binaryInteger>;
  BinHandle h = openBinMem(8);
  // A byte already in the handle makes the check stricter: the refused write must add nothing
  // after it and leave it as it was.
  putByte(h, 0x2A);
  EXPECT_THROW(integers.put_(h, platform::bignum::Rational::quotient(1, 0)), std::domain_error);
  EXPECT_EQ(written(h), (Bytes{0x2A}));
  // A held zero denominator is a value like any other and is written as held.
  EXPECT_EQ(encode(integers, platform::bignum::Rational(1, 0)), (Bytes{0, 1, 0, 0}));
}

TEST(TupleRecords, ComponentsFollowEachOtherWithNothingAround) {
  static constexpr auto pair = binaryPair<binaryBool, binaryBool>;
  EXPECT_EQ(encode(pair, std::pair(true, false)), (Bytes{1, 0}));

  static constexpr auto triple = binaryTuple<binaryWord8, binaryInt, binaryBool>;
  const auto t = std::tuple<Byte, Int, bool>(7, 64, true);
  // 64 needs two bytes: its low seven bits, 0x40, have the sign bit set and would read as -64
  // alone. So 0xC0 carries them with the continuation bit, and a final 0 makes the number
  // positive.
  EXPECT_EQ(encode(triple, t), (Bytes{7, 0xC0, 0, 1}));
  EXPECT_EQ(decodeAll(triple, {7, 0xC0, 0, 1}), t);

  // Written separately, read together, and the reverse.
  BinHandle h = openBinMem(8);
  binaryWord8.put_(h, 7);
  binaryInt.put_(h, 64);
  binaryBool.put_(h, true);
  EXPECT_EQ(decodeAll(triple, written(h)), t);

  static constexpr auto seven =
      binaryTuple<binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit>;
  BinHandle empty = handleOver({});
  (void)seven.get(empty);
  EXPECT_EQ(empty.cursor(), 0);
  EXPECT_EQ(encode(seven, {}), Bytes{});

  BinHandle w = openBinMem(1);
  binaryWord8.put_(w, 1);
  EXPECT_EQ(triple.put(w, t).offset, 1);
  EXPECT_EQ(w.cursor(), 5);
}

TEST(TupleRecords, ReadingStopsInTheComponentThatRunsOut) {
  static constexpr auto triple = binaryTuple<binaryWord8, binaryInt, binaryBool>;
  // 0xC0 has its continuation bit set, so the integer asks for a third byte that the handle does
  // not have. The boolean is never reached.
  BinHandle h = handleOver({7, 0xC0});
  expectEndOfInput([&] { triple.get(h); });
  EXPECT_EQ(h.cursor(), 2); // the cut integer's first byte stays consumed
}

TEST(TupleRecords, RecordsNestThroughNamedConstants) {
  // Records are passed as reference template arguments, which must name objects with static
  // storage duration, hence static on these local constants.
  static constexpr auto inner = binaryPair<binaryWord8, binaryWord8>;
  static constexpr auto maybeInner = binaryMaybe<inner>;
  static constexpr auto outer = binaryPair<maybeInner, binaryWord8>;
  const auto value = std::pair(std::optional(std::pair<Byte, Byte>(1, 2)), Byte{3});
  EXPECT_EQ(encode(outer, value), (Bytes{1, 1, 2, 3}));
  EXPECT_EQ(decodeAll(outer, {1, 1, 2, 3}), value);
  // Variable templates nest directly too.
  const auto& direct = binaryPair<binaryMaybe<binaryPair<binaryWord8, binaryWord8>>, binaryWord8>;
  EXPECT_EQ(encode(direct, value), (Bytes{1, 1, 2, 3}));
}

} // namespace
} // namespace handlecodec
