#include "platform/bignum/rational.h"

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

} // namespace

Rational Rational::quotient(Integer numerator, Integer denominator) {
  if (denominator.isZero()) {
    Rational undefined(std::move(numerator), std::move(denominator));
    undefined.undefined_ = true;
    return undefined;
  }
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
