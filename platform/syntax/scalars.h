#pragma once
// The leaf field types of the syntax tree.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/non_empty.h"
#include "platform/base/shared_string.h"
#include "platform/bignum/bignum.h"
#include "platform/syntax/syntax_reflection.h"

namespace platform::syntax {

using Int = std::int64_t; // the machine integer (lossless for its 8-byte form)
using Word8 = std::uint8_t;
using Char = char32_t;                             // one code point, 0 to 0x10FFFF
using String = std::string;                        // UTF-8
using SharedString = platform::base::SharedString; // UTF-8, for the strings of names
using Integer = platform::bignum::Integer;
using Rational = platform::bignum::Rational; // held as given, no reduction

// The unit flag: a product without fields.
struct Unit {
  BINKIT_PRODUCT(Unit)
};

// A list with at least one element.
using platform::base::NonEmpty;

} // namespace platform::syntax
