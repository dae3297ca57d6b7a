#pragma once
// Calendar values: a day, a length of time and a universal time. Only what the serialiser needs:
// no calendar arithmetic.

#include "platform/bignum/integer.h"
#include "platform/bignum/rational.h"

#include <compare>
#include <iosfwd>

namespace platform::compiler {

// A calendar day, held as its Modified Julian Day number (day 0 is 1858-11-17).
struct Day {
  bignum::Integer modifiedJulianDay;
  friend bool operator==(const Day&, const Day&) = default;
  friend std::strong_ordering operator<=>(const Day&, const Day&) = default;
};

// A length of time with a resolution of one picosecond.
class DiffTime {
public:
  DiffTime() = default;
  static DiffTime fromPicoseconds(bignum::Integer picoseconds) { return DiffTime(std::move(picoseconds)); }
  // The length of `seconds` seconds, rounded down to a whole picosecond. A zero denominator
  // throws std::domain_error.
  static DiffTime fromSeconds(const bignum::Rational& seconds);

  const bignum::Integer& picoseconds() const noexcept { return picoseconds_; }
  // The exact number of seconds, as picoseconds / 10^12 (not reduced).
  bignum::Rational toSeconds() const;

  friend bool operator==(const DiffTime&, const DiffTime&) = default;
  friend std::strong_ordering operator<=>(const DiffTime&, const DiffTime&) = default;

private:
  explicit DiffTime(bignum::Integer picoseconds) : picoseconds_(std::move(picoseconds)) {}
  bignum::Integer picoseconds_;
};

// A universal time: a day and the time since its midnight.
struct UTCTime {
  Day utctDay;
  DiffTime utctDayTime;
  friend bool operator==(const UTCTime&, const UTCTime&) = default;
};

std::ostream& operator<<(std::ostream& out, const Day& day);
std::ostream& operator<<(std::ostream& out, const DiffTime& length);
std::ostream& operator<<(std::ostream& out, const UTCTime& time);

} // namespace platform::compiler
