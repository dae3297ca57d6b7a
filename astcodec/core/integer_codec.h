#pragma once
// Arbitrary-precision integers and fractions.
//
// An integer from -2^31 to 2^31 - 1 is byte 00 and the value as 4 bytes big-endian (the writer asks
// for 5 free bytes); any other is byte 01, a sign byte (01 positive, FF negative), the magnitude's
// byte count as 8 bytes big-endian (10 free bytes asked for the header) and the magnitude bytes,
// least significant first (one free byte asked whenever the buffer is full).
// A fraction is its numerator, then its denominator.
//
// The reader is lenient: any non-zero form byte selects the long form, any sign byte other than 01
// means negative, and a long form may hold any value. Input that ends inside the form byte, the
// 4-byte value or the sign byte fails with "not enough bytes".

#include <string_view>

#include "platform/bignum/bignum.h"
#include "platform/stream/stream.h"

namespace astcodec::core {

inline constexpr std::string_view notEnoughBytes = "not enough bytes";

void writeInteger(platform::bytes::BufferWriter& w, const platform::bignum::Integer& v);
platform::bignum::Integer readInteger(platform::stream::Reader& r);

// Written as held: numerator, then denominator.
void writeFraction(platform::bytes::BufferWriter& w, const platform::bignum::Rational& v);
// Read back in lowest terms with a positive denominator. A zero denominator is no decoding failure:
// the fraction is held as read, and using its value raises the zero-denominator error.
platform::bignum::Rational readFraction(platform::stream::Reader& r);

} // namespace astcodec::core
