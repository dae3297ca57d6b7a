#pragma once
// UTF-8 as the stream format carries it: 1 to 4 bytes per code point up to U+10FFFF, shortest form
// only; the three-byte forms of surrogates are characters too (writers emit them).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform::stream::utf8 {

// Stores the encoding of `c` (at most 4 bytes) and returns its length. Requires c <= 0x10FFFF.
std::size_t encode(char32_t c, std::uint8_t* out) noexcept;
// The length a sequence starting with `lead` has, or 0 when `lead` cannot start one.
constexpr std::size_t sequenceLength(std::uint8_t lead) noexcept {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0; // continuation byte, or overlong two-byte lead
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF5) return 4;
  return 0;
}
// Decodes the sequence of `length` = sequenceLength(in[0]) bytes at `in`; returns the code point,
// or a value above 0x10FFFF when the sequence is malformed (bad continuation, overlong, too big).
char32_t decode(const std::uint8_t* in, std::size_t length) noexcept;
inline constexpr char32_t invalid = 0x110000;

inline constexpr std::size_t illFormed = static_cast<std::size_t>(-1);

namespace detail {
inline std::uint64_t load8(const char* p) noexcept {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline std::uint64_t load4(const char* p) noexcept {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
} // namespace detail

// True when every byte of `text` is below 0x80. Short texts take overlapping loads, longer ones
// sixteen bytes per step, so the test costs a few branches whatever the length.
inline bool isAscii(std::string_view text) noexcept {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t any = 0;
  if (n >= 16) {
    const char* last = p + n - 16;
    for (const char* q = p; q < last; q += 16) any |= detail::load8(q) | detail::load8(q + 8);
    any |= detail::load8(last) | detail::load8(last + 8);
  } else if (n >= 8) {
    any = detail::load8(p) | detail::load8(p + n - 8);
  } else if (n >= 4) {
    any = detail::load4(p) | detail::load4(p + n - 4);
  } else if (n != 0) {
    any = static_cast<std::uint8_t>(p[0]) | static_cast<std::uint8_t>(p[n / 2]) | static_cast<std::uint8_t>(p[n - 1]);
  }
  return (any & 0x8080808080808080ULL) == 0;
}

// Copies `n` bytes from `from` to `to` (not overlapping) and tells whether all of them are ASCII:
// one pass that loads each word once for both jobs.
inline bool copyTellingAscii(char* to, const char* from, std::size_t n) noexcept {
  std::uint64_t any = 0;
  auto move8 = [&](std::size_t at) {
    const std::uint64_t v = detail::load8(from + at);
    std::memcpy(to + at, &v, sizeof v);
    any |= v;
  };
  if (n >= 16) {
    const std::size_t last = n - 16;
    for (std::size_t at = 0; at < last; at += 16) {
      move8(at);
      move8(at + 8);
    }
    move8(last);
    move8(last + 8);
  } else if (n >= 8) {
    move8(0);
    move8(n - 8);
  } else if (n >= 4) {
    const std::uint32_t a = static_cast<std::uint32_t>(detail::load4(from));
    const std::uint32_t b = static_cast<std::uint32_t>(detail::load4(from + n - 4));
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
    any = a | b;
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      to[i] = from[i];
      any |= static_cast<std::uint8_t>(from[i]);
    }
  }
  return (any & 0x8080808080808080ULL) == 0;
}

// copyTellingAscii's work as a function chosen once for the processor: where AVX-512 (BW) and
// BMI2 are at hand, one that copies up to 128 bytes without a branch on their number (masked
// loads and stores touch no byte outside the run). The branches of copyTellingAscii on a
// string's length cost more than the copy for short strings of varying lengths.
using CopyTellingAscii = bool (*)(char* to, const char* from, std::size_t n) noexcept;
CopyTellingAscii fastestCopyTellingAscii() noexcept;

// Counts the characters of `text` that is not all ASCII, or returns `illFormed`.
std::size_t countMixedCharacters(std::string_view text) noexcept;

// Counts the characters of `text`, which must be well-formed, without checking it: its bytes that
// do not continue a sequence.
std::size_t countWellFormedCharacters(std::string_view text) noexcept;

// How far a scan of well-formed text got: bytes and characters.
struct Scanned {
  std::size_t bytes = 0;
  std::size_t characters = 0;
};

// Walks the well-formed characters at the start of the `n` bytes at `from`, stopping after
// `maxCharacters` of them, at the first sequence that is malformed or cut off by the end, or at
// the end. Runs of ASCII go eight bytes at a time.
Scanned scanWellFormed(const std::uint8_t* from, std::size_t n, std::size_t maxCharacters) noexcept;

// Counts the characters of `text`, or returns `illFormed` when it is not well-formed.
inline std::size_t countCharacters(std::string_view text) noexcept {
  return isAscii(text) ? text.size() : countMixedCharacters(text);
}

} // namespace platform::stream::utf8
