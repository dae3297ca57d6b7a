/*
 * Carries out the Integer work that needs GMP or a choice between the inline int64 and the heap
 * mpz. A View lends each operand to GMP, the operation writes into a fresh mpz, and adopt turns
 * that into an Integer, inline again when the value fits. fitsInt64 and toInt64 look only at
 * whether big_ is null, so a new path that ends with an mpz has to go through adopt too.
 */
#include "platform/bignum/integer.h"

#include <bit>
#include <ostream>
#include <stdexcept>

namespace platform::bignum {

namespace {

// An unsigned long of 32 bits would cut the value in mpz_set_ui, so there it is imported as one
// 64-bit word.
void setMagnitude64(mpz_ptr z, std::uint64_t magnitude) {
  if constexpr (sizeof(unsigned long) >= sizeof(std::uint64_t)) {
    mpz_set_ui(z, static_cast<unsigned long>(magnitude));
  } else {
    mpz_import(z, 1, -1, sizeof magnitude, 0, 0, &magnitude);
  }
}

std::uint64_t magnitudeOf(std::int64_t v) noexcept {
  // Without overflow for the most negative value.
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Whether a GMP integer lies in the range of int64, and its value then.
bool inInt64Range(mpz_srcptr z, std::int64_t& out) noexcept {
  const std::size_t limbs = mpz_size(z);
  if (limbs == 0) {
    out = 0;
    return true;
  }
  if (limbs > 1 && GMP_NUMB_BITS >= 64) return false;
  std::uint64_t magnitude = 0;
  for (std::size_t i = 0, shift = 0; i < limbs; ++i, shift += GMP_NUMB_BITS) {
    if (shift >= 64) return false;
    magnitude |= static_cast<std::uint64_t>(mpz_getlimbn(z, static_cast<mp_size_t>(i))) << shift;
  }
  // Bits of a narrower top limb that were shifted past bit 63 are lost from magnitude, so the
  // length is taken from z itself.
  if (mpz_sizeinbase(z, 2) > 64) return false;
  if (mpz_sgn(z) > 0) {
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    out = static_cast<std::int64_t>(magnitude);
  } else {
    // The negative side reaches one further: magnitude 2^63 is accepted, and 0 - 2^63 converts to
    // INT64_MIN.
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) return false;
    out = static_cast<std::int64_t>(0 - magnitude);
  }
  return true;
}

} // namespace

// Borrows the Integer's own mpz when there is one, so the Integer must outlive the View unchanged.
// An inline value is copied into limb_ and own_ points at it, which is why a View is not copyable
// and has nothing to clear.
Integer::View::View(const Integer& v) noexcept {
  if (v.big_ != nullptr) {
    v_ = v.big_;
    return;
  }
  static_assert(GMP_NUMB_BITS >= 64, "one limb holds an int64 magnitude");
  limb_ = static_cast<mp_limb_t>(magnitudeOf(v.small_));
  // The limb count carries the sign: -7 gives limb 7 and count -1.
  mpz_roinit_n(own_, &limb_, v.small_ == 0 ? 0 : (v.small_ < 0 ? -1 : 1));
}

mpz_ptr Integer::copyBig(mpz_srcptr z) {
  auto* copy = new __mpz_struct;
  mpz_init_set(copy, z);
  return copy;
}

void Integer::freeBig(mpz_ptr z) noexcept {
  mpz_clear(z);
  delete z;
}

// Consumes z either way: its limbs are cleared when the value fits inline and pass to the result
// when it does not. The caller must not clear or use z afterwards.
Integer Integer::adopt(mpz_ptr z) noexcept {
  Integer r;
  std::int64_t small = 0;
  if (inInt64Range(z, small)) {
    r.small_ = small;
    mpz_clear(z);
  } else {
    r.big_ = new __mpz_struct;
    *r.big_ = *z; // takes over the limbs
  }
  return r;
}

Integer Integer::fromMpz(mpz_srcptr z) {
  mpz_t copy;
  mpz_init_set(copy, z);
  return adopt(copy);
}

int Integer::compare(const Integer& a, const Integer& b) noexcept {
  const View x(a), y(b);
  return mpz_cmp(x.get(), y.get());
}

// Expects the fresh state of a constructor, since a big_ already set would be overwritten without
// being freed.
void Integer::initUnsigned(unsigned long long v) {
  if (v <= static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())) {
    small_ = static_cast<std::int64_t>(v);
    return;
  }
  big_ = new __mpz_struct;
  mpz_init(big_);
  setMagnitude64(big_, static_cast<std::uint64_t>(v));
}

double Integer::toDouble() const noexcept { return mpz_get_d(View(*this).get()); }

// INT64_MIN has 64 bits and zero has 0. mpz_sizeinbase would give 1 for zero, but zero is never
// held in GMP.
std::size_t Integer::bitLength() const noexcept {
  if (big_ == nullptr) return static_cast<std::size_t>(std::bit_width(magnitudeOf(small_)));
  return mpz_sizeinbase(big_, 2);
}

bool Integer::fitsUInt64() const noexcept { return sign() >= 0 && bitLength() <= 64; }

std::int64_t Integer::toInt64() const {
  if (!fitsInt64()) throw std::range_error("Integer out of range of int64: " + toString());
  return small_;
}

std::uint64_t Integer::toUInt64() const {
  if (!fitsUInt64()) throw std::range_error("Integer out of range of uint64: " + toString());
  return lowBits<std::uint64_t>();
}

// Only the low 64 bits of the magnitude are gathered, then the sign is applied modulo 2^64: for
// -2^64 - 5 they are 5, and 0 - 5 reads as -5 in int64.
std::uint64_t Integer::lowBits64() const noexcept {
  if (big_ == nullptr) return static_cast<std::uint64_t>(small_);
  std::uint64_t magnitude = 0;
  const std::size_t limbs = mpz_size(big_);
  for (std::size_t i = 0, shift = 0; i < limbs && shift < 64; ++i, shift += GMP_NUMB_BITS) {
    magnitude |= static_cast<std::uint64_t>(mpz_getlimbn(big_, static_cast<mp_size_t>(i))) << shift;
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
  if (big_ == nullptr) {
    std::uint64_t magnitude = magnitudeOf(small_);
    std::size_t count = 0;
    while (magnitude != 0) {
      out[count++] = static_cast<std::uint8_t>(magnitude);
      magnitude >>= 8;
    }
    return count;
  }
  std::size_t count = 0;
  mpz_export(out, &count, -1, 1, 0, 0, big_);
  return count;
}

Integer Integer::fromMagnitudeBytesLE(bool negative, std::span<const std::uint8_t> bytes) {
  std::size_t used = bytes.size();
  while (used > 0 && bytes[used - 1] == 0) --used; // trailing zero bytes add nothing
  // Seven bytes stay below 2^56, so neither the shifts nor the negation can overflow. Eight bytes
  // go through GMP, and adopt still returns them inline if they fit.
  if (used <= 7) {
    std::int64_t magnitude = 0;
    for (std::size_t i = used; i-- > 0;) magnitude = (magnitude << 8) | bytes[i];
    Integer r;
    r.small_ = negative ? -magnitude : magnitude;
    return r;
  }
  mpz_t z;
  mpz_init(z);
  mpz_import(z, used, -1, 1, 0, 0, bytes.data());
  if (negative) mpz_neg(z, z);
  return adopt(z);
}

std::string Integer::toString() const {
  if (big_ == nullptr) return std::to_string(small_);
  // sizeinbase may overstate by one; room for the sign and the terminator.
  std::string text(mpz_sizeinbase(big_, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, big_);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

// The syntax is checked before GMP sees the text, because GMP's own parser also accepts white
// space.
Integer Integer::fromString(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) throw std::invalid_argument("not a decimal integer: \"" + std::string(text) + "\"");
  for (char c : digits) {
    if (c < '0' || c > '9') throw std::invalid_argument("not a decimal integer: \"" + std::string(text) + "\"");
  }
  mpz_t z;
  const std::string zeroTerminated(text);
  mpz_init_set_str(z, zeroTerminated.c_str(), 10);
  return adopt(z);
}

// Every operation runs in GMP and the result takes its one form again.
template <class Op> Integer& Integer::apply(const Integer& b, Op op) {
  mpz_t result;
  mpz_init(result);
  {
    // The views may point into this Integer's own mpz, and b may be *this, so op writes to a
    // separate result and the views end before the assignment frees the old value.
    const View x(*this), y(b);
    op(result, x.get(), y.get());
  }
  *this = adopt(result);
  return *this;
}

// Negation has one operand, so *this also fills the second place and is ignored there. -INT64_MIN
// becomes 2^63 in GMP without overflow.
Integer Integer::operator-() const {
  Integer r(*this);
  return r.apply(*this, [](mpz_ptr out, mpz_srcptr a, mpz_srcptr) { mpz_neg(out, a); });
}

Integer Integer::operator~() const {
  Integer r(*this);
  return r.apply(*this, [](mpz_ptr out, mpz_srcptr a, mpz_srcptr) { mpz_com(out, a); });
}

Integer& Integer::operator+=(const Integer& b) { return apply(b, mpz_add); }
Integer& Integer::operator-=(const Integer& b) { return apply(b, mpz_sub); }
Integer& Integer::operator*=(const Integer& b) { return apply(b, mpz_mul); }
Integer& Integer::operator&=(const Integer& b) { return apply(b, mpz_and); }
Integer& Integer::operator|=(const Integer& b) { return apply(b, mpz_ior); }
Integer& Integer::operator^=(const Integer& b) { return apply(b, mpz_xor); }

Integer& Integer::operator<<=(std::size_t bits) {
  return apply(*this,
               [bits](mpz_ptr out, mpz_srcptr a, mpz_srcptr) { mpz_mul_2exp(out, a, static_cast<mp_bitcnt_t>(bits)); });
}

Integer& Integer::operator>>=(std::size_t bits) {
  return apply(*this, [bits](mpz_ptr out, mpz_srcptr a, mpz_srcptr) {
    mpz_fdiv_q_2exp(out, a, static_cast<mp_bitcnt_t>(bits)); // floor: arithmetic shift
  });
}

Integer floorQuotient(const Integer& a, const Integer& b) {
  // Tested first because GMP does not throw on a zero divisor but raises a hardware-style trap.
  if (b.isZero()) throw std::domain_error("divide by zero");
  Integer r(a);
  return r.apply(b, mpz_fdiv_q);
}

std::ostream& operator<<(std::ostream& os, const Integer& v) { return os << v.toString(); }

} // namespace platform::bignum
