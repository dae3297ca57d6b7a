#pragma once
// Arbitrary-precision signed integer. A value in the range of int64 is held inline; only a larger
// one goes to GMP (an mpz_t on the heap).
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
#include <utility>
#include <vector>

namespace platform::bignum {

// Machine integer types an Integer converts from and to (bool and character types excluded).
template <class T>
concept MachineInteger = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool> &&
                         !std::same_as<std::remove_cv_t<T>, char8_t> && !std::same_as<std::remove_cv_t<T>, char16_t> &&
                         !std::same_as<std::remove_cv_t<T>, char32_t> && !std::same_as<std::remove_cv_t<T>, wchar_t>;

class Integer {
public:
  Integer() noexcept = default;
  template <MachineInteger T> Integer(T v) { // NOLINT: implicit, like an integer literal
    if constexpr (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)) {
      small_ = static_cast<std::int64_t>(v);
    } else {
      initUnsigned(static_cast<unsigned long long>(v));
    }
  }
  Integer(const Integer& other) : small_(other.small_), big_(other.big_ == nullptr ? nullptr : copyBig(other.big_)) {}
  Integer(Integer&& other) noexcept : small_(other.small_), big_(std::exchange(other.big_, nullptr)) {}
  Integer& operator=(const Integer& other) {
    if (this != &other) Integer(other).swap(*this);
    return *this;
  }
  Integer& operator=(Integer&& other) noexcept {
    Integer(std::move(other)).swap(*this);
    return *this;
  }
  ~Integer() {
    if (big_ != nullptr) freeBig(big_);
  }
  void swap(Integer& other) noexcept {
    std::swap(small_, other.small_);
    std::swap(big_, other.big_);
  }

  // -1, 0 or 1.
  int sign() const noexcept { return big_ == nullptr ? (small_ > 0) - (small_ < 0) : mpz_sgn(big_); }
  bool isZero() const noexcept { return sign() == 0; }

  // Checked conversions: fits* tells whether the value is in range; to* throws std::range_error
  // when it is not.
  bool fitsInt64() const noexcept { return big_ == nullptr; } // a value in range is always held inline
  bool fitsUInt64() const noexcept;
  std::int64_t toInt64() const;
  std::uint64_t toUInt64() const;

  // Wrapping conversion: the low bits of the two's-complement representation, as T.
  template <MachineInteger T> T lowBits() const noexcept { return static_cast<T>(lowBits64()); }
  // Nearest double (truncated towards zero as GMP does).
  double toDouble() const noexcept;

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

  friend bool operator==(const Integer& a, const Integer& b) noexcept {
    if (a.big_ == nullptr && b.big_ == nullptr) return a.small_ == b.small_;
    return compare(a, b) == 0;
  }
  friend std::strong_ordering operator<=>(const Integer& a, const Integer& b) noexcept {
    if (a.big_ == nullptr && b.big_ == nullptr) return a.small_ <=> b.small_;
    const int c = compare(a, b);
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
  // a / b rounded towards negative infinity; b must not be zero.
  friend Integer floorQuotient(const Integer& a, const Integer& b);

  // A read-only GMP view of the value, for code that calls GMP itself.
  class View {
  public:
    explicit View(const Integer& v) noexcept;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    mpz_srcptr get() const noexcept { return v_ != nullptr ? v_ : own_; }

  private:
    mp_limb_t limb_ = 0;
    mpz_t own_;
    mpz_srcptr v_ = nullptr;
  };
  // The value of a GMP integer.
  static Integer fromMpz(mpz_srcptr z);

private:
  static mpz_ptr copyBig(mpz_srcptr z);
  static void freeBig(mpz_ptr z) noexcept;
  static int compare(const Integer& a, const Integer& b) noexcept;
  // Takes the value of `z`, which is cleared.
  static Integer adopt(mpz_ptr z) noexcept;
  template <class Op> Integer& apply(const Integer& b, Op op);
  void initUnsigned(unsigned long long v);
  std::uint64_t lowBits64() const noexcept;

  // The value is small_ when big_ is null; otherwise the GMP integer at big_, which never lies in
  // the range of int64 (so each value has one form).
  std::int64_t small_ = 0;
  mpz_ptr big_ = nullptr;
};

Integer floorQuotient(const Integer& a, const Integer& b);
std::ostream& operator<<(std::ostream& os, const Integer& v);

} // namespace platform::bignum
