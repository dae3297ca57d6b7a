#pragma once
// Records of calendar values, all in the integer form: a day is its Modified Julian Day number; a
// length of time is the numerator and then the denominator of its value in seconds, in lowest
// terms; a universal time is its day and then its time of day.
//
// A length of time is built from the two integers as read, unreduced; a zero denominator throws
// std::domain_error once all the value's bytes are consumed.

#include "handlecodec/bin_handle.h"
#include "handlecodec/binary.h"
#include "platform/compiler/calendar.h"

namespace handlecodec {

namespace detail {
void putDay(BinHandle& h, const platform::compiler::Day& day);
platform::compiler::Day getDay(BinHandle& h);
void putDiffTime(BinHandle& h, const platform::compiler::DiffTime& length);
platform::compiler::DiffTime getDiffTime(BinHandle& h);
void putUTCTime(BinHandle& h, const platform::compiler::UTCTime& time);
platform::compiler::UTCTime getUTCTime(BinHandle& h);
} // namespace detail

inline constexpr Binary<platform::compiler::Day> binaryDay =
    recordFromPut_<platform::compiler::Day, &detail::putDay, &detail::getDay, Writes::bytes>();
inline constexpr Binary<platform::compiler::DiffTime> binaryDiffTime =
    recordFromPut_<platform::compiler::DiffTime, &detail::putDiffTime, &detail::getDiffTime, Writes::bytes>();
inline constexpr Binary<platform::compiler::UTCTime> binaryUTCTime =
    recordFromPut_<platform::compiler::UTCTime, &detail::putUTCTime, &detail::getUTCTime, Writes::bytes>();

} // namespace handlecodec
