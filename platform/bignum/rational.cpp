#include "platform/bignum/rational.h"

#include <cstdint>
#include <numeric>
#include <ostream>
#include <stdexcept>

namespace platform::bignum {

namespace {

[[noreturn]] void zeroDenominator() { throw std::domain_error("zero denominator"); }

// A GMP rational in canonical form, for value uses only.
class CanonicalQ {
public:
  CanonicalQ(const Integer& numerator, const Integer& denominator) {
    if (denominator.isZero()) zeroDenominator();
    mpq_init(q_);
    mpq_set_num(q_, Integer::View(numerator).get());
    mpq_set_den(q_, Integer::View(denominator).get());
    mpq_canonicalize(q_);
  }
  CanonicalQ(const CanonicalQ&) = delete;
  CanonicalQ& operator=(const CanonicalQ&) = delete;
  ~CanonicalQ() { mpq_clear(q_); }
  mpq_srcptr get() const noexcept { return q_; }

  Rational toRational() const { return Rational(Integer::fromMpz(mpq_numref(q_)), Integer::fromMpz(mpq_denref(q_))); }

private:
  mpq_t q_;
};

// The magnitude of `v` (2^63 for INT64_MIN, which has no positive int64).
std::uint64_t magnitude(std::int64_t v) noexcept {
  const auto bits = static_cast<std::uint64_t>(v);
  return v < 0 ? ~bits + 1 : bits;
}

// n / d in lowest terms with a positive denominator, both parts inline and d not zero: reduced
// on the magnitudes, so that INT64_MIN needs no special case. The reduced magnitudes stay at or
// below 2^63: a negative result takes INT64_MIN at most, a positive one (INT64_MIN / -1, or a
// denominator of 2^63) goes to an Integer of its own range.
Rational inlineQuotient(std::int64_t n, std::int64_t d) {
  std::uint64_t top = magnitude(n);
  std::uint64_t bottom = magnitude(d);
  const std::uint64_t common = std::gcd(top, bottom); // not zero: bottom is not
  top /= common;
  bottom /= common;
  const bool negative = (n < 0) != (d < 0) && top != 0;
  return Rational(negative ? Integer(static_cast<std::int64_t>(~top + 1)) : Integer(top), Integer(bottom));
}

} // namespace

Rational Rational::quotient(Integer numerator, Integer denominator) {
  if (denominator.isZero()) {
    Rational undefined(std::move(numerator), std::move(denominator));
    undefined.undefined_ = true;
    return undefined;
  }
  if (numerator.fitsInt64() && denominator.fitsInt64())
    return inlineQuotient(numerator.toInt64(), denominator.toInt64());
  return CanonicalQ(numerator, denominator).toRational();
}

void Rational::requireDefined() const {
  if (undefined_) zeroDenominator();
}

const Integer& Rational::numerator() const {
  requireDefined();
  return numerator_;
}

const Integer& Rational::denominator() const {
  requireDefined();
  return denominator_;
}

double Rational::toDouble() const { return mpq_get_d(CanonicalQ(numerator_, denominator_).get()); }

Rational Rational::reduced() const { return CanonicalQ(numerator_, denominator_).toRational(); }

bool operator==(const Rational& a, const Rational& b) {
  a.requireDefined();
  b.requireDefined();
  return a.numerator_ == b.numerator_ && a.denominator_ == b.denominator_;
}

std::string Rational::toString() const { return numerator_.toString() + " % " + denominator_.toString(); }

std::ostream& operator<<(std::ostream& os, const Rational& v) { return os << v.toString(); }

} // namespace platform::bignum
