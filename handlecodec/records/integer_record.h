#pragma once
// The record of arbitrary-precision integers. A value in the signed 64-bit range is tag 0 and the
// value in signed LEB128; any other is tag 1 (negative) or 2 (positive) and its magnitude's bytes,
// least significant first, as a byte list. A reader accepts long forms of small values and
// surplus high zero bytes; any other tag is the panic "Binary Integer - Invalid byte".

#include "handlecodec/bin_handle.h"
#include "handlecodec/binary.h"
#include "platform/bignum/integer.h"

namespace handlecodec {

void putInteger(BinHandle& h, const platform::bignum::Integer& i);
platform::bignum::Integer getInteger(BinHandle& h);

inline constexpr Binary<platform::bignum::Integer> binaryInteger =
    recordFromPut_<platform::bignum::Integer, &putInteger, &getInteger, Writes::bytes>();

} // namespace handlecodec
