/*
 * Checks the byte form of big integers in both directions. Tag 0 is followed by a signed LEB128
 * number and covers the 64-bit signed range. Outside it, tag 2 (positive) or 1 (negative) is
 * followed by a byte count and the magnitude, lowest byte first. Reading is looser than writing,
 * but unknown tags panic and cut input is the end of input.
 */
#include "handlecodec/tests/support.h"

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::bignum::Integer;

Integer pow2(std::size_t n) { return Integer(1) << n; }

TEST(IntegerRecord, ShortAndLongFormsRoundTrip) {
  struct Case {
    Integer value;
    Bytes bytes;
  };
  // 64 takes two bytes after the tag because bit 0x40 of the last group is the sign: 0x40 alone
  // reads as -64. The forms switch at the 64-bit limits, so -2^63 is still short while -2^63 - 1
  // stores the magnitude 2^63 + 1.
  const std::vector<Case> cases = {
      {0, {0, 0}},
      {1, {0, 1}},
      {-1, {0, 0x7F}},
      {63, {0, 0x3F}},
      {64, {0, 0xC0, 0}},
      {-64, {0, 0x40}},
      {-65, {0, 0xBF, 0x7F}},
      {128, {0, 0x80, 1}},
      {300, {0, 0xAC, 2}},
      {pow2(63) - 1, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
      {-pow2(63), {0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F}},
      {pow2(63), {2, 8, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {-pow2(63) - 1, {1, 8, 1, 0, 0, 0, 0, 0, 0, 0x80}},
      {pow2(64), {2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {-pow2(64), {1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encode(binaryInteger, c.value), c.bytes) << c.value;
    EXPECT_EQ(decodeAll(binaryInteger, c.bytes), c.value) << c.value;
  }
  // 2^1600 needs 201 magnitude bytes, far more than a machine word.
  const Integer huge = pow2(8 * 200) + 12345;
  EXPECT_EQ(decodeAll(binaryInteger, encode(binaryInteger, huge)), huge);
}

TEST(IntegerRecord, LenientLongFormsAreAccepted) {
  EXPECT_EQ(decodeAll(binaryInteger, {2, 1, 5}), Integer(5));
  EXPECT_EQ(decodeAll(binaryInteger, {2, 0}), Integer(0));
  EXPECT_EQ(decodeAll(binaryInteger, {1, 0}), Integer(0));
  // A zero high byte in the magnitude is accepted, though the writer would give 5 as {0, 5}.
  EXPECT_EQ(decodeAll(binaryInteger, {2, 2, 5, 0}), Integer(5));
  EXPECT_EQ(decodeAll(binaryInteger, {1, 1, 5}), Integer(-5));
}

TEST(IntegerRecord, BadTagsPanicAndShortInputEnds) {
  for (Byte tag : {Byte{3}, Byte{0xFF}}) {
    BinHandle h = handleOver({tag, 0});
    expectPanic("Binary Integer - Invalid byte", [&] { binaryInteger.get(h); });
    // The tag is consumed before the panic, the byte after it is not.
    EXPECT_EQ(h.cursor(), 1);
  }
  BinHandle empty = handleOver({});
  expectEndOfInput([&] { binaryInteger.get(empty); });
  EXPECT_EQ(empty.cursor(), 0);
  BinHandle cut = handleOver({2, 9, 1, 2});
  expectEndOfInput([&] { binaryInteger.get(cut); });
  // The two magnitude bytes present are consumed before the missing seven are noticed.
  EXPECT_EQ(cut.cursor(), 4);
  BinHandle negativeCount = handleOver({2, 0x7F, 1});
  expectEndOfInput([&] { binaryInteger.get(negativeCount); });
}

TEST(IntegerRecord, PutReturnsWhereTheTagWent) {
  BinHandle h = openBinMem(1);
  EXPECT_EQ(binaryInteger.put(h, 5).offset, 0);
  // The first record was {0, 5}, two bytes, so the second tag goes to offset 2.
  EXPECT_EQ(binaryInteger.put(h, pow2(100)).offset, 2);
}

} // namespace
} // namespace handlecodec
