/*
 * Fixes the bytes of days, lengths of time and UTC times, all built from Integer values. A length
 * is its numerator and then its denominator in seconds, and a UTC time is its day followed by its
 * length. Reading normalises a ratio and rejects a zero denominator, unlike the plain ratio
 * record.
 */
#include "handlecodec/tests/support.h"

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::bignum::Integer;
using platform::compiler::Day;
using platform::compiler::DiffTime;
using platform::compiler::UTCTime;

DiffTime seconds(std::int64_t num, std::int64_t den) { return DiffTime::fromSeconds({num, den}); }

TEST(CalendarRecords, DaysLengthsAndTimesInIntegerForm) {
  const Day y2k{51544};
  // After the leading 0, 51544 splits into seven-bit groups, lowest first: 88, 18 and 3, since 88
  // + 18 * 128 + 3 * 16384 = 51544. The first two carry the continuation bit.
  EXPECT_EQ(encode(binaryDay, y2k), (Bytes{0, 0xD8, 0x92, 3}));
  EXPECT_EQ(decodeAll(binaryDay, {0, 0xD8, 0x92, 3}), y2k);

  struct Case {
    DiffTime length;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {seconds(0, 1), {0, 0, 0, 1}},
      {seconds(3, 2), {0, 3, 0, 2}},
      {seconds(-1, 4), {0, 0x7F, 0, 4}},
      {seconds(43200, 1), {0, 0xC0, 0xD1, 2, 0, 1}},
      {DiffTime::fromPicoseconds(1), {0, 1, 0, 0x80, 0xA0, 0x94, 0xA5, 0x8D, 0x1D}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encode(binaryDiffTime, c.length), c.bytes) << c.length;
    EXPECT_EQ(decodeAll(binaryDiffTime, c.bytes), c.length) << c.length;
  }

  const UTCTime noon{y2k, seconds(43200, 1)};
  const Bytes noonBytes{0, 0xD8, 0x92, 3, 0, 0xC0, 0xD1, 2, 0, 1};
  EXPECT_EQ(encode(binaryUTCTime, noon), noonBytes);
  EXPECT_EQ(decodeAll(binaryUTCTime, noonBytes), noon);
  // A length of time has the bytes of a ratio of integers.
  static constexpr auto ratio = binaryRatio<binaryInteger>;
  EXPECT_EQ(encode(ratio, platform::bignum::Rational(3, 2)), encode(binaryDiffTime, seconds(3, 2)));
}

TEST(CalendarRecords, UnreducedAndZeroDenominatorsOnRead) {
  // 6/4 is accepted and becomes 3/2, so writing it again would give different bytes from those
  // read.
  EXPECT_EQ(decodeAll(binaryDiffTime, {0, 6, 0, 4}), seconds(3, 2));
  // A zero denominator fails after the value's bytes are consumed.
  BinHandle h = handleOver({0, 1, 0, 0});
  EXPECT_THROW(binaryDiffTime.get(h), std::domain_error);
  EXPECT_EQ(h.cursor(), 4);
  // The day 1 and the numerator 1 read normally. The zero denominator takes the last two bytes,
  // hence cursor 6.
  BinHandle t = handleOver({0, 1, 0, 1, 0, 0});
  EXPECT_THROW(binaryUTCTime.get(t), std::domain_error);
  EXPECT_EQ(t.cursor(), 6);
  // The numerator 1 is complete, and the denominator starts with 5, which the Integer reader does
  // not accept as a leading byte.
  BinHandle bad = handleOver({0, 1, 5});
  expectPanic("Binary Integer - Invalid byte", [&] { binaryDiffTime.get(bad); });
}

} // namespace
} // namespace handlecodec
