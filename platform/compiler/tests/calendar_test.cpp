/*
 * Checks that DiffTime turns rational seconds into whole picoseconds, rounding down, and back, and
 * that a zero denominator throws.
 */
#include "platform/compiler/calendar.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::compiler {
namespace {

using bignum::Integer;
using bignum::Rational;

TEST(DiffTime, ConvertsFractionsOfSecondsBothWays) {
  struct Case {
    Integer num, den, picoseconds;
  };
  // The negative third tells rounding down from truncation, which would end in 333 and not 334;
  // 6/4 covers a fraction not in lowest terms.
  const Case cases[] = {
      {3, 2, 1'500'000'000'000LL}, {-1, 4, -250'000'000'000LL}, {6, 4, 1'500'000'000'000LL}, {0, 7, 0},
      {1, 3, 333'333'333'333LL},   // rounded down
      {-1, 3, -333'333'333'334LL}, // rounded down, towards minus infinity
  };
  for (const auto& c : cases) {
    DiffTime t = DiffTime::fromSeconds(Rational(c.num, c.den));
    EXPECT_EQ(t.picoseconds(), c.picoseconds) << c.num << "/" << c.den;
  }
  // 1.5 * 10^12 picoseconds, at 10^12 to the second, reduce to 3/2.
  EXPECT_EQ(DiffTime::fromPicoseconds(1'500'000'000'000LL).toSeconds().reduced(), Rational(3, 2));
}

TEST(DiffTime, ZeroDenominatorIsADomainError) {
  EXPECT_THROW(DiffTime::fromSeconds(Rational(1, 0)), std::domain_error);
}

} // namespace
} // namespace platform::compiler
