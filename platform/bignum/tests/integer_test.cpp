/*
 * Checks Integer through its public interface, with the weight on values near the edges of int64
 * and uint64, where it changes between the inline form and GMP. Small operands are compared with
 * machine arithmetic, larger ones with decimal text or known identities. Equality holds across the
 * two forms, so showing that a result went back inline takes a fitsInt64 check as well.
 */
#include "platform/bignum/bignum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace platform::bignum {
namespace {

// The smallest value past uint64; with its neighbours it marks that edge in the tests below.
const Integer kTwo64 = Integer(1) << 64;
// Negative and 127 bits long, so it is held in GMP and needs more than one 64-bit limb.
const Integer kHuge = Integer::fromString("-123456789012345678901234567890123456789");

// Uses values at the limits of the types, where a wrong sign extension would show. The largest
// unsigned long long does not fit int64 and goes through initUnsigned.
TEST(IntegerTest, ConstructsFromEveryMachineIntegerType) {
  EXPECT_EQ(Integer(static_cast<signed char>(-128)).toString(), "-128");
  EXPECT_EQ(Integer(static_cast<unsigned char>(255)).toString(), "255");
  EXPECT_EQ(Integer(static_cast<short>(-32768)).toString(), "-32768");
  EXPECT_EQ(Integer(static_cast<unsigned short>(65535)).toString(), "65535");
  EXPECT_EQ(Integer(std::numeric_limits<int>::min()).toString(), "-2147483648");
  EXPECT_EQ(Integer(std::numeric_limits<unsigned>::max()).toString(), "4294967295");
  EXPECT_EQ(Integer(std::numeric_limits<long long>::min()).toString(), "-9223372036854775808");
  EXPECT_EQ(Integer(std::numeric_limits<unsigned long long>::max()).toString(), "18446744073709551615");
  EXPECT_EQ(Integer(std::numeric_limits<long>::max()), Integer(std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(Integer().sign(), 0);
}

TEST(IntegerTest, CopyAndMoveKeepValues) {
  Integer a = kHuge;
  Integer b = a;
  EXPECT_EQ(a, b);
  // Changing b must leave a alone, which would fail if the copy shared its GMP number.
  b += 1;
  EXPECT_NE(a, b);
  Integer c = std::move(b);
  EXPECT_EQ(c, kHuge + 1);
  b = c; // a moved-from value is assignable
  EXPECT_EQ(b, c);
  a = std::move(c);
  EXPECT_EQ(a, kHuge + 1);
}

TEST(IntegerTest, CheckedConversionsAtTheBounds) {
  struct Case {
    Integer value;
    bool fitsInt64;
    bool fitsUInt64;
  };
  const Integer i64min(std::numeric_limits<std::int64_t>::min());
  const Integer i64max(std::numeric_limits<std::int64_t>::max());
  // The bounds with their neighbours: 2^63 - 1 fits both types, 2^63 only uint64, -2^63 only
  // int64, and 2^64 neither.
  const Case cases[] = {
      {Integer(0), true, true}, {Integer(-1), true, false}, {i64max, true, true},      {i64max + 1, false, true},
      {i64min, true, false},    {i64min - 1, false, false}, {kTwo64 - 1, false, true}, {kTwo64, false, false},
      {-kTwo64, false, false},  {kHuge, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toString());
    EXPECT_EQ(c.value.fitsInt64(), c.fitsInt64);
    EXPECT_EQ(c.value.fitsUInt64(), c.fitsUInt64);
    if (c.fitsInt64) {
      EXPECT_EQ(Integer(c.value.toInt64()), c.value);
    } else {
      EXPECT_THROW(c.value.toInt64(), std::range_error);
    }
    if (c.fitsUInt64) {
      EXPECT_EQ(Integer(c.value.toUInt64()), c.value);
    } else {
      EXPECT_THROW(c.value.toUInt64(), std::range_error);
    }
  }
}

TEST(IntegerTest, LowBitsWrapLikeTwosComplement) {
  EXPECT_EQ(Integer(-1).lowBits<std::uint32_t>(), 0xFFFFFFFFu);
  EXPECT_EQ(Integer(-1).lowBits<std::uint64_t>(), ~std::uint64_t{0});
  EXPECT_EQ(Integer(0x1234567890ABCDEFull).lowBits<std::uint16_t>(), 0xCDEF);
  EXPECT_EQ(Integer(0x1234567890ABCDEFull).lowBits<std::int8_t>(), static_cast<std::int8_t>(0xEF));
  EXPECT_EQ((kTwo64 + 5).lowBits<std::uint64_t>(), 5u);
  // The low 64 bits of the magnitude are 5; negated modulo 2^64 and read as signed they give -5.
  EXPECT_EQ((-kTwo64 - 5).lowBits<std::int64_t>(), -5);
  EXPECT_EQ((Integer(1) << 200).lowBits<std::uint64_t>(), 0u);
  EXPECT_EQ(Integer(std::numeric_limits<std::int64_t>::min()).lowBits<std::int64_t>(),
            std::numeric_limits<std::int64_t>::min());
}

// Pairs an inline value with a GMP one and also two GMP values, so compare is covered along with
// the plain int64 path.
TEST(IntegerTest, ComparisonOrdersBySignedValue) {
  EXPECT_LT(kHuge, Integer(-1));
  EXPECT_LT(Integer(-1), Integer(0));
  EXPECT_LT(Integer(0), kTwo64);
  EXPECT_GT(kTwo64, kTwo64 - 1);
  EXPECT_EQ(kTwo64 <=> kTwo64, std::strong_ordering::equal);
  EXPECT_TRUE(Integer(7) == 7);
}

TEST(IntegerTest, ArithmeticMatchesMachineArithmeticAndBeyond) {
  // Kept small so that the expected int64 results cannot overflow: the largest product is (2^31 -
  // 1)^2, below 2^62, and the largest shifted value stays below 2^51.
  const std::int64_t values[] = {0, 1, -1, 7, -7, 1000003, -65536, 0x7FFFFFFF, -0x7FFFFFFF};
  for (std::int64_t a : values) {
    for (std::int64_t b : values) {
      SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
      EXPECT_EQ(Integer(a) + Integer(b), Integer(a + b));
      EXPECT_EQ(Integer(a) - Integer(b), Integer(a - b));
      EXPECT_EQ(Integer(a) * Integer(b), Integer(a * b));
      EXPECT_EQ(Integer(a) & Integer(b), Integer(a & b));
      EXPECT_EQ(Integer(a) | Integer(b), Integer(a | b));
      EXPECT_EQ(Integer(a) ^ Integer(b), Integer(a ^ b));
    }
    EXPECT_EQ(-Integer(a), Integer(-a));
    EXPECT_EQ(~Integer(a), Integer(~a));
    for (unsigned s : {0u, 1u, 5u, 20u}) {
      EXPECT_EQ(Integer(a) << s, Integer(a * (std::int64_t{1} << s)));
      EXPECT_EQ(Integer(a) >> s, Integer(a >> s)); // arithmetic shift
    }
  }
  EXPECT_EQ((kTwo64 * kTwo64).toString(), "340282366920938463463374607431768211456");
  EXPECT_EQ(Integer(std::numeric_limits<std::int64_t>::max()) + 1, Integer(1) << 63);
  EXPECT_EQ(Integer(-1) >> 100, Integer(-1));
  EXPECT_EQ((-kTwo64) >> 64, Integer(-1));
  // Right shifts round down: (-2^64 - 1) / 2^64 lies just below -1, so the result is -2 and not
  // -1.
  EXPECT_EQ(((-kTwo64) - 1) >> 64, Integer(-2));
  // Two's complement beyond 64 bits: -2^64 | (2^64 - 1) == -1, -1 & x == x.
  EXPECT_EQ((-kTwo64) | (kTwo64 - 1), Integer(-1));
  EXPECT_EQ(Integer(-1) & kHuge, kHuge);
}

TEST(IntegerTest, MagnitudeBytesRoundTrip) {
  EXPECT_TRUE(Integer(0).magnitudeBytesLE().empty());
  EXPECT_EQ(Integer(0x0102).magnitudeBytesLE(), (std::vector<std::uint8_t>{0x02, 0x01}));
  EXPECT_EQ(Integer(-0x0102).magnitudeBytesLE(), (std::vector<std::uint8_t>{0x02, 0x01}));
  EXPECT_EQ(kTwo64.magnitudeBytesLE(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
  for (const Integer& v : {Integer(0), Integer(255), Integer(-256), kTwo64, kHuge, -kHuge}) {
    SCOPED_TRACE(v.toString());
    const auto bytes = v.magnitudeBytesLE();
    EXPECT_EQ(bytes.size(), v.magnitudeByteCount());
    EXPECT_EQ(Integer::fromMagnitudeBytesLE(v.sign() < 0, bytes), v);
  }
  // Trailing zero bytes are allowed on input; a negative zero is zero.
  const std::uint8_t padded[] = {5, 0, 0};
  EXPECT_EQ(Integer::fromMagnitudeBytesLE(true, padded), Integer(-5));
  EXPECT_EQ(Integer::fromMagnitudeBytesLE(true, {}), Integer(0));
}

TEST(IntegerTest, DecimalTextRoundTripsAndRejectsJunk) {
  // -9223372036854775809 is one below the int64 minimum, so it has to survive the GMP path.
  for (const char* text : {"0", "-1", "42", "-9223372036854775809", "123456789012345678901234567890"}) {
    EXPECT_EQ(Integer::fromString(text).toString(), text);
  }
  // "--1" loses one '-' and then fails on the second. GMP's parser would accept " 1", so the digit
  // check before it is what rejects that text.
  for (const char* bad : {"", "-", "+1", " 1", "1 ", "12a", "0x10", "--1"}) {
    EXPECT_THROW(Integer::fromString(bad), std::invalid_argument) << '"' << bad << '"';
  }
  std::ostringstream os;
  os << kHuge;
  EXPECT_EQ(os.str(), "-123456789012345678901234567890123456789");
}

// Values inside the range of int64 are held inline, larger ones in GMP; every operation that
// crosses the edge gives the same value either way.
TEST(IntegerFormsTest, ValuesCrossTheEdgeOfTheMachineWord) {
  const Integer max = std::numeric_limits<std::int64_t>::max();
  const Integer min = std::numeric_limits<std::int64_t>::min();
  const Integer above = max + Integer(1);
  EXPECT_FALSE(above.fitsInt64());
  EXPECT_EQ(above.toString(), "9223372036854775808");
  EXPECT_EQ(above - Integer(1), max);
  // The equality above would hold even for a result left in GMP, since mixed forms are compared by
  // value; fitsInt64 shows that adopt brought it back inline.
  EXPECT_TRUE((above - Integer(1)).fitsInt64());
  EXPECT_EQ((min - Integer(1)).toString(), "-9223372036854775809");
  EXPECT_EQ(min - Integer(1) + Integer(1), min);
  EXPECT_LT(min - Integer(1), min);
  EXPECT_GT(above, max);
  EXPECT_EQ(Integer(std::numeric_limits<std::uint64_t>::max()).toString(), "18446744073709551615");
  EXPECT_EQ(Integer(std::numeric_limits<std::uint64_t>::max()).lowBits<std::int64_t>(), -1);
  // The magnitude of INT64_MIN is 2^63, which sets the top bit of the eighth byte and has no
  // positive int64.
  EXPECT_EQ(min.magnitudeBytesLE(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80}));
  EXPECT_EQ(min.bitLength(), 64u);
  // Ten bytes, but only one is left once the zeros are stripped, so the short inline path is
  // taken.
  const std::vector<std::uint8_t> padded{5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Integer::fromMagnitudeBytesLE(true, padded), Integer(-5));
  EXPECT_TRUE(Integer::fromMagnitudeBytesLE(true, padded).fitsInt64());
  EXPECT_EQ(Integer::fromString("-9223372036854775808"), min);
  // -7 / 2 is -3.5; rounding down gives -4, where C++ integer division gives -3.
  EXPECT_EQ(floorQuotient(Integer(-7), Integer(2)), Integer(-4));
  EXPECT_EQ(floorQuotient(above * above, above), above);
}

} // namespace
} // namespace platform::bignum
