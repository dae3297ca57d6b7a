#include "platform/bignum/bignum.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace platform::bignum {
namespace {

TEST(RationalTest, HeldExactlyAsGiven) {
  const Rational r(Integer(2), Integer(-4));
  EXPECT_EQ(r.numerator(), Integer(2));
  EXPECT_EQ(r.denominator(), Integer(-4));
  EXPECT_EQ(Rational(), Rational(Integer(0), Integer(1)));
}

TEST(RationalTest, EqualityIsStructural) {
  EXPECT_EQ(Rational(Integer(1), Integer(2)), Rational(Integer(1), Integer(2)));
  EXPECT_NE(Rational(Integer(1), Integer(2)), Rational(Integer(2), Integer(4)));
  EXPECT_EQ(Rational(Integer(3), Integer(0)), Rational(Integer(3), Integer(0)));
  EXPECT_NE(Rational(Integer(3), Integer(0)), Rational(Integer(4), Integer(0)));
}

TEST(RationalTest, ValueUsesReduceOrRejectZeroDenominator) {
  EXPECT_EQ(Rational(Integer(2), Integer(-4)).reduced(), Rational(Integer(-1), Integer(2)));
  EXPECT_EQ(Rational(Integer(0), Integer(-7)).reduced(), Rational(Integer(0), Integer(1)));
  EXPECT_DOUBLE_EQ(Rational(Integer(3), Integer(4)).toDouble(), 0.75);
  const Rational zero(Integer(1), Integer(0));
  EXPECT_TRUE(zero.hasZeroDenominator());
  for (auto use : {+[](const Rational& r) { (void)r.toDouble(); }, +[](const Rational& r) { (void)r.reduced(); }}) {
    try {
      use(zero);
      ADD_FAILURE() << "expected a zero-denominator error";
    } catch (const std::domain_error& e) {
      EXPECT_STREQ(e.what(), "zero denominator");
    }
  }
}

TEST(RationalTest, PrintsEvenWithZeroDenominator) {
  std::ostringstream os;
  os << Rational(Integer(-3), Integer(0)) << ' ' << Rational(Integer(1), Integer(2));
  EXPECT_EQ(os.str(), "-3 % 0 1 % 2");
}

} // namespace
} // namespace platform::bignum
