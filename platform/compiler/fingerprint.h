#pragma once
// A 128-bit fingerprint: two 64-bit words, `high` first. That is also the order in which the
// words are stored.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace platform::compiler {

struct Fingerprint {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend constexpr bool operator==(const Fingerprint&, const Fingerprint&) = default;
  friend constexpr std::strong_ordering operator<=>(const Fingerprint&, const Fingerprint&) = default;
};

// 32 lower-case hexadecimal digits, `high` then `low`.
std::string toString(const Fingerprint& fingerprint);
std::ostream& operator<<(std::ostream& out, const Fingerprint& fingerprint);

} // namespace platform::compiler
