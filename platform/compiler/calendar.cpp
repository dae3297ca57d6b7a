/*
 * Converts between seconds and whole picoseconds, and prints days, lengths and times.
 */
#include "platform/compiler/calendar.h"

#include <ostream>
#include <stdexcept>

namespace platform::compiler {

namespace {
const bignum::Integer& picosecondsPerSecond() {
  static const bignum::Integer value(1'000'000'000'000LL);
  return value;
}
} // namespace

DiffTime DiffTime::fromSeconds(const bignum::Rational& seconds) {
  // Checked first, since the division below has no result for zero.
  if (seconds.hasZeroDenominator()) throw std::domain_error("zero denominator");
  // Multiplies before dividing to keep the fraction, then rounds towards minus infinity: 1/3 s
  // gives 333333333333 ps, and -1/3 s gives -333333333334.
  return DiffTime(floorQuotient(seconds.numerator() * picosecondsPerSecond(), seconds.denominator()));
}

bignum::Rational DiffTime::toSeconds() const { return bignum::Rational(picoseconds_, picosecondsPerSecond()); }

std::ostream& operator<<(std::ostream& out, const Day& day) { return out << "MJD " << day.modifiedJulianDay; }

std::ostream& operator<<(std::ostream& out, const DiffTime& length) {
  // Reduced for printing only: 1500000000000/10^12 becomes 3/2.
  return out << length.toSeconds().reduced() << " s";
}

std::ostream& operator<<(std::ostream& out, const UTCTime& time) {
  return out << time.utctDay << " + " << time.utctDayTime;
}

} // namespace platform::compiler
