/*
 * Checks two kinds of ratio that share one type: a ratio built from two integers, which keeps its
 * parts untouched, and the result of quotient, which is put in lowest terms or marked undefined
 * when the divisor is zero. The held form comes first, then quotients at the edges of int64, then
 * the undefined case and printing. One test also swaps GMP's process-wide memory hooks for
 * counting ones, through a guard object whose lifetime bounds the counted region.
 */
#include "platform/bignum/bignum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::bignum {
namespace {

// Construction neither reduces nor moves the sign, so 2 over -4 reads back as 2 and -4. The
// default value is 0 over 1, which has a usable denominator.
TEST(RationalTest, HeldExactlyAsGiven) {
  const Rational r(Integer(2), Integer(-4));
  EXPECT_EQ(r.numerator(), Integer(2));
  EXPECT_EQ(r.denominator(), Integer(-4));
  EXPECT_EQ(Rational(), Rational(Integer(0), Integer(1)));
}

// Equality compares the parts rather than the values: 1/2 and 2/4 differ. It therefore also works
// with zero denominators, where 3/0 equals itself but not 4/0.
TEST(RationalTest, EqualityIsStructural) {
  EXPECT_EQ(Rational(Integer(1), Integer(2)), Rational(Integer(1), Integer(2)));
  EXPECT_NE(Rational(Integer(1), Integer(2)), Rational(Integer(2), Integer(4)));
  EXPECT_EQ(Rational(Integer(3), Integer(0)), Rational(Integer(3), Integer(0)));
  EXPECT_NE(Rational(Integer(3), Integer(0)), Rational(Integer(4), Integer(0)));
}

TEST(RationalTest, ValueUsesReduceOrRejectZeroDenominator) {
  // The common factor 2 is divided out and the sign moves to the numerator, giving -1/2. Zero has
  // one reduced form, 0/1, whatever its denominator was.
  EXPECT_EQ(Rational(Integer(2), Integer(-4)).reduced(), Rational(Integer(-1), Integer(2)));
  EXPECT_EQ(Rational(Integer(0), Integer(-7)).reduced(), Rational(Integer(0), Integer(1)));
  EXPECT_DOUBLE_EQ(Rational(Integer(3), Integer(4)).toDouble(), 0.75);
  const Rational zero(Integer(1), Integer(0));
  EXPECT_TRUE(zero.hasZeroDenominator());
  // The unary plus turns each captureless lambda into a plain function pointer. Without it the two
  // closures have different types and the braced list has no common element type to deduce.
  for (auto use : {+[](const Rational& r) { (void)r.toDouble(); }, +[](const Rational& r) { (void)r.reduced(); }}) {
    try {
      use(zero);
      // Reached only if the call did not throw. It records the failure without throwing, so the
      // loop goes on to the next use.
      ADD_FAILURE() << "expected a zero-denominator error";
    } catch (const std::domain_error& e) {
      EXPECT_STREQ(e.what(), "zero denominator");
    }
  }
}

// Unlike construction, quotient normalises at once: 2 by -4 gives -1 and 2, so structural equality
// of two defined quotients is equality of value.
TEST(RationalTest, QuotientIsInLowestTermsWithAPositiveDenominator) {
  const Rational q = Rational::quotient(Integer(2), Integer(-4));
  EXPECT_FALSE(q.isUndefined());
  EXPECT_EQ(q.numerator(), Integer(-1));
  EXPECT_EQ(q.denominator(), Integer(2));
  EXPECT_EQ(Rational::quotient(Integer(0), Integer(-7)), Rational(Integer(0), Integer(1)));
  EXPECT_FALSE(Rational(Integer(1), Integer(0)).isUndefined()); // a held ratio is never undefined
}

// Quotients at the edges of the inline range: signs, INT64_MIN on either side, results just
// outside int64. Expected parts as decimal text.
TEST(RationalTest, QuotientsAtTheEdgesOfTheInlineRange) {
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  // The results are text because some do not fit int64. Negating min gives 2^63, one past max, so
  // min / -1 has a numerator out of range and 1 / min a denominator out of range, while (min + 1)
  // / -1 lands exactly on max. In min / 6 the common factor is 2, leaving -2^62 over 3.
  const struct {
    std::int64_t n, d;
    const char* numerator;
    const char* denominator;
  } cases[] = {
      {6, 4, "3", "2"},
      {-6, 4, "-3", "2"},
      {6, -4, "-3", "2"},
      {-6, -4, "3", "2"},
      {0, 5, "0", "1"},
      {0, min, "0", "1"},
      {7, 1, "7", "1"},
      {1, max, "1", "9223372036854775807"},
      {max, max, "1", "1"},
      {max, min, "-9223372036854775807", "9223372036854775808"},
      {min, 1, "-9223372036854775808", "1"},
      {min, -1, "9223372036854775808", "1"},
      {min, 2, "-4611686018427387904", "1"},
      {min, -2, "4611686018427387904", "1"},
      {min, min, "1", "1"},
      {1, min, "-1", "9223372036854775808"},
      {-1, min, "1", "9223372036854775808"},
      {3, min, "-3", "9223372036854775808"},
      {min, 6, "-4611686018427387904", "3"},
      {min + 1, -1, "9223372036854775807", "1"},
  };
  for (const auto& c : cases) {
    const Rational q = Rational::quotient(Integer(c.n), Integer(c.d));
    // Names the failing row, since all rows share the same expectations.
    const std::string label = std::to_string(c.n) + " / " + std::to_string(c.d);
    EXPECT_FALSE(q.isUndefined()) << label;
    EXPECT_EQ(q.numerator(), Integer::fromString(c.numerator)) << label;
    EXPECT_EQ(q.denominator(), Integer::fromString(c.denominator)) << label;
    // One form per value: a part in range is held inline.
    EXPECT_EQ(q.numerator().fitsInt64(), Integer::fromString(c.numerator).fitsInt64()) << label;
    EXPECT_EQ(q.denominator().fitsInt64(), Integer::fromString(c.denominator).fitsInt64()) << label;
  }
  // Parts past int64 still reduce.
  const Rational big = Rational::quotient(Integer::fromString("36893488147419103232"), Integer(-6)); // 2^65 / -6
  // The common factor of 2^65 and 6 is 2, which leaves 2^64 over 3 with the sign moved to the
  // numerator.
  EXPECT_EQ(big.numerator(), Integer::fromString("-18446744073709551616"));
  EXPECT_EQ(big.denominator(), Integer(3));
  // An undefined quotient still remembers its dividend, here the most negative int64, so that it
  // can be printed although its parts cannot be read.
  const Rational undefined = Rational::quotient(Integer(min), Integer(0));
  EXPECT_TRUE(undefined.isUndefined());
  EXPECT_EQ(undefined.toString(), "-9223372036854775808 % 0");
}

// Counts GMP's allocations while it lives, through GMP's memory hooks; the previous hooks come back
// when it ends.
struct GmpAllocationCount {
  // GMP's hooks are plain functions with no context argument, so the count and the saved hooks
  // have to be static. Only one counter may live at a time: a nested one would save counted as the
  // previous hook, and counted would then call itself without end.
  static inline int allocations = 0;
  static inline void* (*allocate)(std::size_t) = nullptr;
  static inline void* (*reallocate)(void*, std::size_t, std::size_t) = nullptr;
  static inline void (*release)(void*, std::size_t) = nullptr;

  GmpAllocationCount() {
    // The current hooks must be saved before they are replaced, because the counting functions
    // forward to them. The release hook stays as it was, and memory obtained while counting comes
    // from the original allocator, so it can still be freed after the hooks are restored.
    mp_get_memory_functions(&allocate, &reallocate, &release);
    mp_set_memory_functions(&counted, &countedRe, release);
    allocations = 0;
  }
  ~GmpAllocationCount() { mp_set_memory_functions(allocate, reallocate, release); }
  GmpAllocationCount(const GmpAllocationCount&) = delete;
  GmpAllocationCount& operator=(const GmpAllocationCount&) = delete;

  static void* counted(std::size_t n) {
    ++allocations;
    return allocate(n);
  }
  // A resize counts as one allocation, even if the block shrinks or stays in place.
  static void* countedRe(void* p, std::size_t old, std::size_t n) {
    ++allocations;
    return reallocate(p, old, n);
  }
};

TEST(RationalTest, QuotientOfInlinePartsMakesNoGmpAllocation) {
  // Declared outside the counted block so that the results can be examined after the hooks are
  // restored; work done by the expectations is then not counted.
  Rational q, edge;
  int made = 0;
  {
    const GmpAllocationCount counting;
    q = Rational::quotient(Integer(-12), Integer(18));
    // Here min + 2 is -(2^63 - 2), and dividing by -2 gives 2^62 - 1: large operands whose result
    // still fits int64.
    edge = Rational::quotient(Integer(std::numeric_limits<std::int64_t>::min() + 2), Integer(-2));
    made = GmpAllocationCount::allocations;
  }
  EXPECT_EQ(made, 0);
  EXPECT_EQ(q.numerator(), Integer(-2));
  EXPECT_EQ(q.denominator(), Integer(3));
  EXPECT_EQ(edge.numerator(), Integer(std::int64_t{4611686018427387903}));
}

// Reading the parts of an undefined quotient raises, whereas a held 388/0 gives them up freely.
// The mark survives copying.
TEST(RationalTest, EveryUseOfAQuotientByZeroRaises) {
  const Rational undefined = Rational::quotient(Integer(388), Integer(0));
  EXPECT_TRUE(undefined.isUndefined());
  EXPECT_TRUE(undefined.hasZeroDenominator());
  const Rational copy = undefined;
  EXPECT_TRUE(copy.isUndefined());
  // Comparison raises even for an object against itself, so equality takes no identity shortcut,
  // and also when only the right-hand side is undefined.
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

// Printing writes the parts as held, without reducing or dividing, so a zero denominator does not
// raise.
TEST(RationalTest, PrintsEvenWithZeroDenominator) {
  std::ostringstream os;
  os << Rational(Integer(-3), Integer(0)) << ' ' << Rational(Integer(1), Integer(2));
  EXPECT_EQ(os.str(), "-3 % 0 1 % 2");
}

} // namespace
} // namespace platform::bignum
