#pragma once
// Fixtures of the wire tests of literals, names and the small types: a short name, and the stops
// of input that ends inside an integer.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "astcodec/astcodec.h"
#include "platform/testing/wire_vectors.h"

namespace astcodec::testing {

using namespace astcodec;
using namespace platform::syntax;
using namespace platform::testing;
using platform::bytes::BufferRequest;
using platform::stream::messages::endOfInput;
using platform::stream::messages::invalidTag;

// The name "x" with flavour constructor 0: its character count, the character, the flavour's tag.
inline platform::syntax::Name nameX() {
  return platform::syntax::Name{platform::syntax::OccName{"x"}, platform::syntax::NameFlavour_0{}};
}
inline constexpr std::string_view kNameX = "0000000000000001 78 00";
// The reads of a name with a one-character name and flavour 0: the count, the character, the tag.
inline const Reads kNameReads{8, 1, 1};

inline std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p).push_back(' ');
  return out;
}

// Where reading stops, and why, when the input ends `cut` bytes into an integer that starts at
// `start` of the input and is encoded as `integer`: the form byte, the 4-byte value and the sign
// byte fail with the integer reader's own message at their offset; the count and the magnitude
// fail in the framework's readers, consuming nothing of them.
struct Stop {
  std::int64_t offset;
  std::string_view message;
};
inline Stop stopInsideInteger(std::int64_t start, const std::vector<Byte>& integer, std::size_t cut) {
  const auto at = [start](std::size_t k) { return start + static_cast<std::int64_t>(k); };
  if (cut == 0) return {at(0), platform::stream::messages::notEnoughBytes};
  if (integer.at(0) == 0x00) return {at(1), platform::stream::messages::notEnoughBytes};
  if (cut == 1) return {at(1), platform::stream::messages::notEnoughBytes};
  if (cut < 10) return {at(2), platform::stream::messages::endOfInput};
  return {at(10), platform::stream::messages::endOfInput};
}

// Every proper prefix of prefixHex + integerHex that ends inside the integer fails where
// stopInsideInteger says, with the bytes from there on as remaining input.
template <class T>
::testing::AssertionResult failsInsideInteger(const platform::stream::Binary<T>& record, std::string_view prefixHex,
                                              std::string_view integerHex) {
  const std::vector<Byte> prefix = bytesOf(prefixHex);
  const std::vector<Byte> integer = bytesOf(integerHex);
  for (std::size_t cut = 0; cut < integer.size(); ++cut) {
    const std::vector<Byte> input =
        concat(prefix, {integer.begin(), integer.begin() + static_cast<std::ptrdiff_t>(cut)});
    const Stop stop = stopInsideInteger(static_cast<std::int64_t>(prefix.size()), integer, cut);
    auto result = failsAt(record, hex(input), stop.offset, stop.message);
    if (!result) return result << " (input ending " << cut << " bytes into the integer)";
  }
  return ::testing::AssertionSuccess();
}

} // namespace astcodec::testing
