#pragma once
// Arbitrary-precision signed integer: a value type over GMP's mpz_t.
//
// Bitwise operations and shifts follow two's-complement semantics on an infinitely sign-extended
// representation (as a language's big integer does): right shift rounds towards negative infinity.

#include <gmp.h>

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::bignum {

// Machine integer types an Integer converts from and to (bool and character types excluded).
template <class T>
concept MachineInteger = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool> &&
                         !std::same_as<std::remove_cv_t<T>, char8_t> && !std::same_as<std::remove_cv_t<T>, char16_t> &&
                         !std::same_as<std::remove_cv_t<T>, char32_t> && !std::same_as<std::remove_cv_t<T>, wchar_t>;

class Integer {
public:
  Integer() noexcept { mpz_init(value_); }
  template <MachineInteger T> Integer(T v) { // NOLINT: implicit, like an integer literal
    if constexpr (std::is_signed_v<T>) {
      initSigned(static_cast<long long>(v));
    } else {
      initUnsigned(static_cast<unsigned long long>(v));
    }
  }
  Integer(const Integer& other) { mpz_init_set(value_, other.value_); }
  Integer(Integer&& other) noexcept {
    mpz_init(value_); // allocates nothing
    mpz_swap(value_, other.value_);
  }
  Integer& operator=(const Integer& other) {
    if (this != &other) mpz_set(value_, other.value_);
    return *this;
  }
  Integer& operator=(Integer&& other) noexcept {
    mpz_swap(value_, other.value_);
    return *this;
  }
  ~Integer() { mpz_clear(value_); }

  // -1, 0 or 1.
  int sign() const noexcept { return mpz_sgn(value_); }
  bool isZero() const noexcept { return sign() == 0; }

  // Checked conversions: fits* tells whether the value is in range; to* throws std::range_error
  // when it is not.
  bool fitsInt64() const noexcept;
  bool fitsUInt64() const noexcept;
  std::int64_t toInt64() const;
  std::uint64_t toUInt64() const;

  // Wrapping conversion: the low bits of the two's-complement representation, as T.
  template <MachineInteger T> T lowBits() const noexcept { return static_cast<T>(lowBits64()); }
  // Nearest double (truncated towards zero as GMP does).
  double toDouble() const noexcept { return mpz_get_d(value_); }

  // Bits of the magnitude (0 for zero) and bytes needed to hold it.
  std::size_t bitLength() const noexcept;
  std::size_t magnitudeByteCount() const noexcept { return (bitLength() + 7) / 8; }
  // Magnitude as bytes, least significant first, without trailing zero bytes (empty for zero).
  std::vector<std::uint8_t> magnitudeBytesLE() const;
  // Writes magnitudeByteCount() bytes into out (which must hold them); returns the count.
  std::size_t writeMagnitudeBytesLE(std::uint8_t* out) const noexcept;
  static Integer fromMagnitudeBytesLE(bool negative, std::span<const std::uint8_t> bytes);

  // Decimal text: an optional '-' followed by one or more ASCII digits, nothing else.
  std::string toString() const;
  static Integer fromString(std::string_view text); // throws std::invalid_argument

  friend bool operator==(const Integer& a, const Integer& b) noexcept { return mpz_cmp(a.value_, b.value_) == 0; }
  friend std::strong_ordering operator<=>(const Integer& a, const Integer& b) noexcept {
    int c = mpz_cmp(a.value_, b.value_);
    return c < 0 ? std::strong_ordering::less : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
  }

  Integer operator-() const;
  Integer operator~() const;
  Integer& operator+=(const Integer& b);
  Integer& operator-=(const Integer& b);
  Integer& operator*=(const Integer& b);
  Integer& operator&=(const Integer& b);
  Integer& operator|=(const Integer& b);
  Integer& operator^=(const Integer& b);
  Integer& operator<<=(std::size_t bits);
  Integer& operator>>=(std::size_t bits);

  friend Integer operator+(Integer a, const Integer& b) { return a += b; }
  friend Integer operator-(Integer a, const Integer& b) { return a -= b; }
  friend Integer operator*(Integer a, const Integer& b) { return a *= b; }
  friend Integer operator&(Integer a, const Integer& b) { return a &= b; }
  friend Integer operator|(Integer a, const Integer& b) { return a |= b; }
  friend Integer operator^(Integer a, const Integer& b) { return a ^= b; }
  friend Integer operator<<(Integer a, std::size_t bits) { return a <<= bits; }
  friend Integer operator>>(Integer a, std::size_t bits) { return a >>= bits; }

  // Direct access for code that calls GMP itself.
  mpz_srcptr raw() const noexcept { return value_; }
  mpz_ptr raw() noexcept { return value_; }

private:
  void initSigned(long long v);
  void initUnsigned(unsigned long long v);
  std::uint64_t lowBits64() const noexcept;

  mpz_t value_;
};

std::ostream& operator<<(std::ostream& os, const Integer& v);

} // namespace platform::bignum
