// Arbitrary-precision integers and fractions (the forms are described in astcodec/core/irregular.h).
#include <cstdint>
#include <optional>
#include <vector>

#include "astcodec/core/irregular.h"
#include "platform/base/byte_order.h"
#include "platform/stream/messages.h"

namespace astcodec::core {

namespace {

using platform::bignum::Integer;
using platform::bytes::Byte;

// Makes n bytes available at the reader's position, gathering further chunks when the current one
// is short; the only failure of this codec's own making.
const Byte* refill(platform::stream::Reader& r, std::size_t n) {
  if (r.available() < n && !r.prefetch(n)) r.fail(platform::stream::messages::notEnoughBytes);
  return r.current();
}

Byte takeByte(platform::stream::Reader& r) {
  // The byte is copied out before the skip moves the reader on.
  const Byte b = *refill(r, 1);
  r.skip(1);
  return b;
}

// The value when it lies from -2^31 to 2^31 - 1.
std::optional<std::int32_t> smallValue(const Integer& v) noexcept {
  // This test must come first: lowBits alone would drop the high part of a wider value and could
  // make it look small.
  if (!v.fitsInt64()) return std::nullopt;
  const auto value = v.lowBits<std::int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

} // namespace

// Picks the form by range: 5 becomes 00 00000005, while 2^31 just misses the small form and
// becomes 01 01, the count 4 in eight bytes, then 00 00 00 80.
void writeInteger(platform::bytes::BufferWriter& w, const Integer& v) {
  if (const auto small = smallValue(v)) {
    w.ensure(5);
    Byte* p = w.position();
    p[0] = 0x00;
    platform::base::storeBigEndian(*small, p + 1);
    w.advance(5);
    return;
  }
  const std::size_t count = v.magnitudeByteCount();
  w.ensure(10);
  Byte* p = w.position();
  p[0] = 0x01;
  // Zero has already left through the small form, so the sign here is either positive or negative.
  p[1] = v.sign() > 0 ? 0x01 : 0xFF;
  platform::base::storeBigEndian(static_cast<std::uint64_t>(count), p + 2);
  w.advance(10);
  // With enough room after the header, the magnitude is written straight into the buffer;
  // otherwise it goes through a temporary vector and writeBytes, with the same bytes as the
  // result.
  if (w.range().free() >= static_cast<std::ptrdiff_t>(count)) {
    w.advance(v.writeMagnitudeBytesLE(w.position()));
  } else {
    const std::vector<std::uint8_t> magnitude = v.magnitudeBytesLE();
    w.writeBytes(magnitude.data(), magnitude.size());
  }
}

Integer readInteger(platform::stream::Reader& r) {
  const Byte form = takeByte(r);
  if (form == 0x00) {
    const auto value = platform::base::loadBigEndian<std::int32_t>(refill(r, 4));
    r.skip(4);
    return Integer(value);
  }
  // Any sign byte other than 0x01 reads as negative, just as any form byte other than 0x00 leads
  // here.
  const bool negative = takeByte(r) != 0x01;
  const std::uint64_t count = platform::stream::readCount(r);
  const platform::bytes::ByteString magnitude = r.readByteString(static_cast<std::size_t>(count));
  return Integer::fromMagnitudeBytesLE(negative, magnitude.span());
}

void writeFraction(platform::bytes::BufferWriter& w, const platform::bignum::Rational& v) {
  writeInteger(w, v.numerator());
  writeInteger(w, v.denominator());
}

platform::bignum::Rational readFraction(platform::stream::Reader& r) {
  // Separate statements fix the order, numerator first as writeFraction wrote it; calls placed
  // inside the argument list could run in either order.
  Integer numerator = readInteger(r);
  Integer denominator = readInteger(r);
  return platform::bignum::Rational::quotient(std::move(numerator), std::move(denominator));
}

} // namespace astcodec::core
