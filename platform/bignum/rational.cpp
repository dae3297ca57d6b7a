#include "platform/bignum/rational.h"

#include <ostream>
#include <stdexcept>

namespace platform::bignum {

namespace {

// A GMP rational in canonical form, for value uses only.
class CanonicalQ {
public:
  explicit CanonicalQ(const Rational& r) {
    if (r.hasZeroDenominator()) throw std::domain_error("zero denominator");
    mpq_init(q_);
    mpq_set_num(q_, r.numerator().raw());
    mpq_set_den(q_, r.denominator().raw());
    mpq_canonicalize(q_);
  }
  CanonicalQ(const CanonicalQ&) = delete;
  CanonicalQ& operator=(const CanonicalQ&) = delete;
  ~CanonicalQ() { mpq_clear(q_); }
  mpq_srcptr get() const noexcept { return q_; }

private:
  mpq_t q_;
};

} // namespace

double Rational::toDouble() const { return mpq_get_d(CanonicalQ(*this).get()); }

Rational Rational::reduced() const {
  CanonicalQ q(*this);
  Integer n, d;
  mpz_set(n.raw(), mpq_numref(q.get()));
  mpz_set(d.raw(), mpq_denref(q.get()));
  return Rational(std::move(n), std::move(d));
}

std::string Rational::toString() const { return numerator_.toString() + " % " + denominator_.toString(); }

std::ostream& operator<<(std::ostream& os, const Rational& v) { return os << v.toString(); }

} // namespace platform::bignum
