/*
 * Flattens calendar values into arbitrary-precision integers, one for a day and two for a length
 * of time; a universal time chains both, so its three integers must be read in the order written.
 */
#include "handlecodec/records/calendar_records.h"

#include "handlecodec/records/basic_records.h"
#include "handlecodec/records/integer_record.h"

namespace handlecodec::detail {

using platform::compiler::Day;
using platform::compiler::DiffTime;
using platform::compiler::UTCTime;

namespace {
// A length of time has the bytes of a ratio of integers.
constexpr auto seconds = binaryRatio<binaryInteger>;
} // namespace

void putDay(BinHandle& h, const Day& day) { putInteger(h, day.modifiedJulianDay); }
Day getDay(BinHandle& h) { return Day{getInteger(h)}; }

// Reducing first gives equal lengths equal bytes: a value held as 2/4 is stored as 1, then 2.
void putDiffTime(BinHandle& h, const DiffTime& length) { seconds.put_(h, length.toSeconds().reduced()); }
DiffTime getDiffTime(BinHandle& h) { return DiffTime::fromSeconds(seconds.get(h)); }

void putUTCTime(BinHandle& h, const UTCTime& time) {
  putDay(h, time.utctDay);
  putDiffTime(h, time.utctDayTime);
}
UTCTime getUTCTime(BinHandle& h) {
  Day day = getDay(h);
  return UTCTime{std::move(day), getDiffTime(h)};
}

} // namespace handlecodec::detail
