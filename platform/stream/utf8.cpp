/*
 * Converts code points to and from UTF-8, and copies, validates and counts UTF-8 text. Validation
 * rests on scanWellFormed, which steps over ASCII eight bytes at a time where it can and decodes
 * the rest singly. countWellFormedCharacters does no validation, so its result is meaningful only
 * for text already validated. The copy routines report whether the bytes were all ASCII, in which
 * case the byte count is the character count.
 */
#include "platform/stream/utf8.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define BINKIT_MASKED_COPY 1
#endif

namespace platform::stream::utf8 {

namespace {
constexpr bool isContinuation(std::uint8_t b) noexcept { return (b & 0xC0) == 0x80; }
} // namespace

std::size_t encode(char32_t c, std::uint8_t* out) noexcept {
  if (c < 0x80) {
    out[0] = static_cast<std::uint8_t>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
    out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
    out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<std::uint8_t>(0xF0 | (c >> 18));
  out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
  return 4;
}

char32_t decode(const std::uint8_t* in, std::size_t length) noexcept {
  switch (length) {
  case 1: return in[0];
  case 2:
    if (!isContinuation(in[1])) return invalid;
    // No test for an overlong pair here: C1 BF would give 0x7F, so such lead bytes must be turned
    // away before the call.
    return (char32_t(in[0] & 0x1F) << 6) | (in[1] & 0x3F);
  case 3: {
    if (!isContinuation(in[1]) || !isContinuation(in[2])) return invalid;
    const char32_t c = (char32_t(in[0] & 0x0F) << 12) | (char32_t(in[1] & 0x3F) << 6) | (in[2] & 0x3F);
    // Below 0x800 the form is overlong. Surrogates pass: ED A0 80 gives 0xD800.
    return c < 0x800 ? invalid : c;
  }
  case 4: {
    if (!isContinuation(in[1]) || !isContinuation(in[2]) || !isContinuation(in[3])) return invalid;
    const char32_t c = (char32_t(in[0] & 0x07) << 18) | (char32_t(in[1] & 0x3F) << 12) | (char32_t(in[2] & 0x3F) << 6) |
                       (in[3] & 0x3F);
    return c < 0x10000 || c > 0x10FFFF ? invalid : c;
  }
  default: return invalid;
  }
}

namespace {

bool portableCopy(char* to, const char* from, std::size_t n) noexcept { return copyTellingAscii(to, from, n); }

#if defined(BINKIT_MASKED_COPY)
__attribute__((target("avx512f,avx512bw,bmi2"))) bool maskedCopy(char* to, const char* from, std::size_t n) noexcept {
  __m512i seen = _mm512_setzero_si512();
  while (n > 128) {
    const __m512i a = _mm512_loadu_si512(from);
    const __m512i b = _mm512_loadu_si512(from + 64);
    _mm512_storeu_si512(to, a);
    _mm512_storeu_si512(to + 64, b);
    seen = _mm512_or_si512(seen, _mm512_or_si512(a, b));
    from += 128;
    to += 128;
    n -= 128;
  }
  // From 0 to 128 bytes remain. Of 200 bytes the loop copies 128 and leaves 72, split as 64 and 8.
  // bzhi with 64 keeps every bit, where building the mask with a shift by 64 would be undefined.
  const std::size_t first = n < 64 ? n : 64;
  const __mmask64 firstMask = _bzhi_u64(~0ULL, static_cast<unsigned>(first));
  const __mmask64 secondMask = _bzhi_u64(~0ULL, static_cast<unsigned>(n - first));
  // Bytes outside the mask are neither read nor written, and load as zero, so they leave `seen`
  // unchanged.
  const __m512i a = _mm512_maskz_loadu_epi8(firstMask, from);
  const __m512i b = _mm512_maskz_loadu_epi8(secondMask, from + 64);
  _mm512_mask_storeu_epi8(to, firstMask, a);
  _mm512_mask_storeu_epi8(to + 64, secondMask, b);
  seen = _mm512_or_si512(seen, _mm512_or_si512(a, b));
  return _mm512_movepi8_mask(seen) == 0;
}
#endif

CopyTellingAscii chooseCopy() noexcept {
#if defined(BINKIT_MASKED_COPY)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi2")) return &maskedCopy;
#endif
  return &portableCopy;
}

} // namespace

CopyTellingAscii fastestCopyTellingAscii() noexcept {
  static const CopyTellingAscii chosen = chooseCopy();
  return chosen;
}

std::size_t countMixedCharacters(std::string_view text) noexcept {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  // A character takes at least one byte, so this limit cannot stop the scan early; falling short
  // means a malformed or cut-off character.
  const Scanned scanned = scanWellFormed(p, text.size(), text.size());
  return scanned.bytes == text.size() ? scanned.characters : illFormed;
}

std::size_t countWellFormedCharacters(std::string_view text) noexcept {
  constexpr std::uint64_t high = 0x8080808080808080ULL;
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t continuations = 0;
  std::size_t i = 0;
  // A continuation byte is 10xxxxxx: its high bit set and the next bit, shifted into that place,
  // clear. The shift carries no bit into another byte's high bit.
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t word = detail::load8(p + i);
    // For C3 A9, the shift puts a set bit under C3's high bit, which drops it, and a clear one
    // under A9's, which counts it.
    continuations += static_cast<std::size_t>(std::popcount(word & ~(word << 1) & high));
  }
  for (; i < n; ++i) continuations += (static_cast<std::uint8_t>(p[i]) & 0xC0) == 0x80 ? 1 : 0;
  return n - continuations;
}

Scanned scanWellFormed(const std::uint8_t* from, std::size_t n, std::size_t maxCharacters) noexcept {
  constexpr std::uint64_t high = 0x8080808080808080ULL;
  std::size_t i = 0;
  std::size_t count = 0;
  while (i < n && count < maxCharacters) {
    // Eight characters must still be wanted too, or an all-ASCII word could overshoot the limit.
    if (n - i >= 8 && maxCharacters - count >= 8) {
      std::uint64_t word;
      std::memcpy(&word, from + i, sizeof word);
      const std::uint64_t marks = word & high;
      if (marks == 0) {
        i += 8;
        count += 8;
        continue;
      }
      // Little- or big-endian, the first byte in memory with its high bit set ends the ASCII run.
      const auto ascii = static_cast<std::size_t>(
          (std::endian::native == std::endian::little ? std::countr_zero(marks) : std::countl_zero(marks)) / 8);
      // For a word starting 61 62 63 C3 the run is 3. It is at most 7, so a byte and a character
      // are still left for the decoding below.
      i += ascii;
      count += ascii;
    } else if (from[i] < 0x80) {
      ++i;
      ++count;
      continue;
    }
    const std::size_t length = sequenceLength(from[i]);
    // The length is compared before decode, which reads that many bytes. A character cut off by
    // the end is left out: 61 C3 gives {1, 1}.
    if (length == 0 || length > n - i || decode(from + i, length) == invalid) break;
    i += length;
    ++count;
  }
  return {i, count};
}

} // namespace platform::stream::utf8
