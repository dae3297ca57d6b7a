#pragma once
// Every failure text of the stream framework, in one place.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::stream::messages {

// The input ended before a value was complete.
inline constexpr std::string_view endOfInput = "unexpected end of input";
// A boolean byte other than 0 and 1.
inline constexpr std::string_view invalidBool = "invalid boolean byte";
// A byte sequence that is not a character in UTF-8 (bad lead or continuation byte, an overlong form,
// or a code point above U+10FFFF).
inline constexpr std::string_view invalidChar = "invalid UTF-8 character";
// A count or length below zero.
inline constexpr std::string_view negativeCount = "negative count";
// A constructor tag not below the type's constructor count.
inline constexpr std::string_view invalidTag = "constructor tag out of range";
// Recursive values nested deeper than the reader allows.
inline constexpr std::string_view tooDeep = "value nested too deeply";
// Input that ends inside the form byte, the 4-byte value or the sign byte of a syntax-tree integer.
inline constexpr std::string_view notEnoughBytes = "not enough bytes";
// An empty list read where a non-empty list is expected; fails after its count.
inline constexpr std::string_view emptyNonEmptyList = "empty list where a non-empty list is expected";

// Messages of put for values that have no encoding (std::invalid_argument).
inline constexpr std::string_view illFormedString = "string is not well-formed UTF-8";
inline constexpr std::string_view invalidCodePoint = "character above U+10FFFF";
// A recursive value nested deeper than the reader accepts.
inline constexpr std::string_view tooDeepToWrite = "value nested deeper than the reader accepts";
inline constexpr std::string_view enumOutOfRange = "enumeration value outside its constructors";
// A list of more values that take no bytes than a reader accepts.
inline constexpr std::string_view tooManyBytelessElements = "list holds more values of no bytes than a reader accepts";

// The text of the ErrorCall that the whole-input runner raises for a failed decode.
std::string runFailure(std::int64_t offset, std::string_view message);

} // namespace platform::stream::messages
