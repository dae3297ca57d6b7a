#pragma once
// A ratio of two values of one type, held exactly as made: not reduced, sign not normalised, a
// zero denominator not rejected. A ratio of Integers is bignum's Rational, which has the same
// rules and raises on a zero denominator only when its value is used; writing the undefined
// quotient of a division by zero is such a use.

#include "platform/bignum/rational.h"

#include <ostream>

namespace handlecodec {

template <class T> struct PlainRatio {
  T numerator;
  T denominator;
  friend bool operator==(const PlainRatio&, const PlainRatio&) = default;
};

template <class T> std::ostream& operator<<(std::ostream& out, const PlainRatio<T>& r) {
  return out << r.numerator << " % " << r.denominator;
}

namespace detail {
template <class T> struct RatioOf { using type = PlainRatio<T>; };
template <> struct RatioOf<platform::bignum::Integer> { using type = platform::bignum::Rational; };
} // namespace detail

template <class T> using Ratio = typename detail::RatioOf<T>::type;

template <class T> Ratio<T> makeRatio(T numerator, T denominator) {
  return Ratio<T>{std::move(numerator), std::move(denominator)};
}
template <class T> const T& ratioNumerator(const PlainRatio<T>& r) noexcept { return r.numerator; }
template <class T> const T& ratioDenominator(const PlainRatio<T>& r) noexcept { return r.denominator; }
// The quotient of a division by zero has no parts: these raise its std::domain_error.
inline const platform::bignum::Integer& ratioNumerator(const platform::bignum::Rational& r) { return r.numerator(); }
inline const platform::bignum::Integer& ratioDenominator(const platform::bignum::Rational& r) {
  return r.denominator();
}

} // namespace handlecodec
