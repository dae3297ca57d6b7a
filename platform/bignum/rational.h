#pragma once
// A ratio of two Integers, held exactly as given: no reduction and no zero check at
// construction. A zero denominator is kept as read and only raises std::domain_error
// ("zero denominator") when the ratio's value is used.

#include <iosfwd>
#include <string>
#include <utility>

#include "platform/bignum/integer.h"

namespace platform::bignum {

class Rational {
public:
  Rational() : denominator_(1) {}
  Rational(Integer numerator, Integer denominator)
      : numerator_(std::move(numerator)), denominator_(std::move(denominator)) {}

  const Integer& numerator() const noexcept { return numerator_; }
  const Integer& denominator() const noexcept { return denominator_; }
  bool hasZeroDenominator() const noexcept { return denominator_.isZero(); }

  // Value uses: throw std::domain_error("zero denominator") for a zero denominator.
  double toDouble() const;
  // Lowest terms with a positive denominator.
  Rational reduced() const;

  // Structural: compares (numerator, denominator) as stored, so 1/2 != 2/4.
  friend bool operator==(const Rational&, const Rational&) = default;

  // "n % d", never throws on a zero denominator.
  std::string toString() const;

private:
  Integer numerator_;
  Integer denominator_;
};

std::ostream& operator<<(std::ostream& os, const Rational& v);

} // namespace platform::bignum
