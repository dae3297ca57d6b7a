#include "platform/bignum/integer.h"

#include <ostream>
#include <stdexcept>

namespace platform::bignum {

namespace {

void setMagnitude64(mpz_ptr z, std::uint64_t magnitude) {
  if constexpr (sizeof(unsigned long) >= sizeof(std::uint64_t)) {
    mpz_set_ui(z, static_cast<unsigned long>(magnitude));
  } else {
    mpz_import(z, 1, -1, sizeof magnitude, 0, 0, &magnitude);
  }
}

} // namespace

void Integer::initSigned(long long v) {
  mpz_init(value_);
  if (v >= std::numeric_limits<long>::min() && v <= std::numeric_limits<long>::max()) {
    mpz_set_si(value_, static_cast<long>(v));
    return;
  }
  const bool negative = v < 0;
  // Magnitude without overflow for the most negative value.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  setMagnitude64(value_, magnitude);
  if (negative) mpz_neg(value_, value_);
}

void Integer::initUnsigned(unsigned long long v) {
  mpz_init(value_);
  setMagnitude64(value_, static_cast<std::uint64_t>(v));
}

std::size_t Integer::bitLength() const noexcept { return isZero() ? 0 : mpz_sizeinbase(value_, 2); }

bool Integer::fitsUInt64() const noexcept { return sign() >= 0 && bitLength() <= 64; }

bool Integer::fitsInt64() const noexcept {
  const std::size_t bits = bitLength();
  if (bits <= 63) return true;
  // The only 64-bit magnitude that fits is 2^63, negated.
  return sign() < 0 && bits == 64 && mpz_scan1(value_, 0) == 63;
}

std::int64_t Integer::toInt64() const {
  if (!fitsInt64()) throw std::range_error("Integer out of range of int64: " + toString());
  return lowBits<std::int64_t>();
}

std::uint64_t Integer::toUInt64() const {
  if (!fitsUInt64()) throw std::range_error("Integer out of range of uint64: " + toString());
  return lowBits<std::uint64_t>();
}

std::uint64_t Integer::lowBits64() const noexcept {
  std::uint64_t magnitude = 0;
  const std::size_t limbs = mpz_size(value_);
  for (std::size_t i = 0, shift = 0; i < limbs && shift < 64; ++i, shift += GMP_NUMB_BITS) {
    magnitude |= static_cast<std::uint64_t>(mpz_getlimbn(value_, static_cast<mp_size_t>(i))) << shift;
  }
  return sign() < 0 ? 0 - magnitude : magnitude;
}

std::vector<std::uint8_t> Integer::magnitudeBytesLE() const {
  std::vector<std::uint8_t> out(magnitudeByteCount());
  writeMagnitudeBytesLE(out.data());
  return out;
}

std::size_t Integer::writeMagnitudeBytesLE(std::uint8_t* out) const noexcept {
  if (isZero()) return 0;
  std::size_t count = 0;
  mpz_export(out, &count, -1, 1, 0, 0, value_);
  return count;
}

Integer Integer::fromMagnitudeBytesLE(bool negative, std::span<const std::uint8_t> bytes) {
  Integer r;
  if (!bytes.empty()) mpz_import(r.value_, bytes.size(), -1, 1, 0, 0, bytes.data());
  if (negative) mpz_neg(r.value_, r.value_);
  return r;
}

std::string Integer::toString() const {
  // sizeinbase may overstate by one; room for the sign and the terminator.
  std::string text(mpz_sizeinbase(value_, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, value_);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

Integer Integer::fromString(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) throw std::invalid_argument("not a decimal integer: \"" + std::string(text) + "\"");
  for (char c : digits) {
    if (c < '0' || c > '9') throw std::invalid_argument("not a decimal integer: \"" + std::string(text) + "\"");
  }
  Integer r;
  const std::string zeroTerminated(text);
  mpz_set_str(r.value_, zeroTerminated.c_str(), 10);
  return r;
}

Integer Integer::operator-() const {
  Integer r;
  mpz_neg(r.value_, value_);
  return r;
}

Integer Integer::operator~() const {
  Integer r;
  mpz_com(r.value_, value_);
  return r;
}

Integer& Integer::operator+=(const Integer& b) {
  mpz_add(value_, value_, b.value_);
  return *this;
}
Integer& Integer::operator-=(const Integer& b) {
  mpz_sub(value_, value_, b.value_);
  return *this;
}
Integer& Integer::operator*=(const Integer& b) {
  mpz_mul(value_, value_, b.value_);
  return *this;
}
Integer& Integer::operator&=(const Integer& b) {
  mpz_and(value_, value_, b.value_);
  return *this;
}
Integer& Integer::operator|=(const Integer& b) {
  mpz_ior(value_, value_, b.value_);
  return *this;
}
Integer& Integer::operator^=(const Integer& b) {
  mpz_xor(value_, value_, b.value_);
  return *this;
}

Integer& Integer::operator<<=(std::size_t bits) {
  mpz_mul_2exp(value_, value_, static_cast<mp_bitcnt_t>(bits));
  return *this;
}

Integer& Integer::operator>>=(std::size_t bits) {
  mpz_fdiv_q_2exp(value_, value_, static_cast<mp_bitcnt_t>(bits)); // floor: arithmetic shift
  return *this;
}

std::ostream& operator<<(std::ostream& os, const Integer& v) { return os << v.toString(); }

} // namespace platform::bignum
