#pragma once
// A ratio of two Integers. Two kinds of value:
//  - a held ratio, made by the constructor: the two parts exactly as given, no reduction and no
//    zero check; equality compares the parts as held (1/2 != 2/4), and only the value uses
//    toDouble and reduced reject a zero denominator;
//  - a quotient, made by quotient(n, d): n / d in lowest terms with a positive denominator. For
//    d = 0 there is no such value: the result is undefined, and every use of it (its parts,
//    comparison, toDouble, reduced, and writing it, which reads its parts) raises
//    std::domain_error("zero denominator"). It keeps n and d only to be printed.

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

  // The standard division n / d (see above).
  static Rational quotient(Integer numerator, Integer denominator);

  // Whether the parts hold a zero denominator (true for an undefined quotient); never throws.
  bool hasZeroDenominator() const noexcept { return denominator_.isZero(); }
  // Whether this is the quotient of a division by zero.
  bool isUndefined() const noexcept { return undefined_; }

  // Value uses: all throw std::domain_error("zero denominator") for an undefined quotient;
  // toDouble and reduced also for a held zero denominator.
  const Integer& numerator() const;
  const Integer& denominator() const;
  double toDouble() const;
  // Lowest terms with a positive denominator.
  Rational reduced() const;
  friend bool operator==(const Rational& a, const Rational& b);

  // "n % d", never throws, also for an undefined quotient.
  std::string toString() const;

private:
  void requireDefined() const;

  Integer numerator_;
  Integer denominator_;
  bool undefined_ = false;
};

std::ostream& operator<<(std::ostream& os, const Rational& v);

} // namespace platform::bignum
