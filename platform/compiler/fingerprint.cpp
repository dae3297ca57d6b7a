/*
 * Builds the text of a fingerprint one word at a time; streaming goes through toString, so both
 * give the same digits.
 */
#include "platform/compiler/fingerprint.h"

#include <ostream>

namespace platform::compiler {

namespace {
void appendHex(std::string& out, std::uint64_t word) {
  static constexpr char digits[] = "0123456789abcdef";
  // Top nibble first, leading zeroes kept: a word of 0x1F gives fourteen zeroes, then 1f.
  for (int shift = 60; shift >= 0; shift -= 4) out.push_back(digits[(word >> shift) & 0xF]);
}
} // namespace

std::string toString(const Fingerprint& fingerprint) {
  std::string out;
  out.reserve(32);
  appendHex(out, fingerprint.high);
  appendHex(out, fingerprint.low);
  return out;
}

std::ostream& operator<<(std::ostream& out, const Fingerprint& fingerprint) { return out << toString(fingerprint); }

} // namespace platform::compiler
