#include "platform/bignum/bignum.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <utility>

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

TEST(RationalTest, QuotientIsInLowestTermsWithAPositiveDenominator) {
  const Rational q = Rational::quotient(Integer(2), Integer(-4));
  EXPECT_FALSE(q.isUndefined());
  EXPECT_EQ(q.numerator(), Integer(-1));
  EXPECT_EQ(q.denominator(), Integer(2));
  EXPECT_EQ(Rational::quotient(Integer(0), Integer(-7)), Rational(Integer(0), Integer(1)));
  EXPECT_FALSE(Rational(Integer(1), Integer(0)).isUndefined()); // a held ratio is never undefined
}

TEST(RationalTest, EveryUseOfAQuotientByZeroRaises) {
  const Rational undefined = Rational::quotient(Integer(388), Integer(0));
  EXPECT_TRUE(undefined.isUndefined());
  EXPECT_TRUE(undefined.hasZeroDenominator());
  const Rational copy = undefined;
  EXPECT_TRUE(copy.isUndefined());
  const std::pair<const char*, void (*)(const Rational&)> uses[] = {
      {"numerator", [](const Rational& r) { (void)r.numerator(); }},
      {"denominator", [](const Rational& r) { (void)r.denominator(); }},
      {"equality", [](const Rational& r) { (void)(r == r); }},
      {"equality with a held ratio", [](const Rational& r) { (void)(Rational(Integer(388), Integer(0)) == r); }},
      {"toDouble", [](const Rational& r) { (void)r.toDouble(); }},
      {"reduced", [](const Rational& r) { (void)r.reduced(); }},
  };
  for (const auto& [use, run] : uses) {
    try {
      run(undefined);
      ADD_FAILURE() << use << ": expected a zero-denominator error";
    } catch (const std::domain_error& e) {
      EXPECT_STREQ(e.what(), "zero denominator") << use;
    }
  }
  EXPECT_EQ(undefined.toString(), "388 % 0"); // printing is no use
}

TEST(RationalTest, PrintsEvenWithZeroDenominator) {
  std::ostringstream os;
  os << Rational(Integer(-3), Integer(0)) << ' ' << Rational(Integer(1), Integer(2));
  EXPECT_EQ(os.str(), "-3 % 0 1 % 2");
}

} // namespace
} // namespace platform::bignum
