#pragma once
// The standard-library errors that the handle codec's records raise: each a type of its own, all
// derived from LibraryError, so that callers can tell them from the end-of-input error, error
// calls and panics.

#include <cstdint>
#include <exception>
#include <string>

namespace handlecodec {

class LibraryError : public std::exception {
public:
  explicit LibraryError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }

private:
  std::string message_;
};

// An array index outside the array's bounds. The text names the index type, the index and the
// bounds.
class IndexError final : public LibraryError {
public:
  IndexError(const std::string& indexType, const std::string& index, const std::string& lower,
             const std::string& upper);
};

// An array slot that was never filled, met while writing.
class EmptyElementError final : public LibraryError {
public:
  EmptyElementError() : LibraryError("array element is empty") {}
};

// An array slot that the stream did not fill, met on access.
class UndefinedElementError final : public LibraryError {
public:
  explicit UndefinedElementError(const std::string& slot) : LibraryError("undefined array element in slot " + slot) {}
};

// An array whose range size is negative or does not fit a machine integer.
class NegativeRangeError final : public LibraryError {
public:
  NegativeRangeError(const std::string& lower, const std::string& upper)
      : LibraryError("array range (" + lower + "," + upper + ") has a size that is negative or too large") {}
};

// A byte buffer of negative size was asked for.
class NegativeSizeError final : public LibraryError {
public:
  explicit NegativeSizeError(std::int64_t size)
      : LibraryError("cannot allocate a byte buffer of negative size " + std::to_string(size)) {}
};

// A boolean read from a byte other than 0 or 1.
class BoolConversionError final : public LibraryError {
public:
  explicit BoolConversionError(unsigned value)
      : LibraryError("cannot convert " + std::to_string(value) + " to a boolean: only 0 and 1 are booleans") {}
};

// A character read whose code point lies above U+10FFFF.
class CharRangeError final : public LibraryError {
public:
  explicit CharRangeError(std::uint32_t codePoint)
      : LibraryError("character code point out of range: " + std::to_string(codePoint)), codePoint_(codePoint) {}
  std::uint32_t codePoint() const noexcept { return codePoint_; }

private:
  std::uint32_t codePoint_;
};

// A non-empty list made from an empty list.
class EmptyNonEmptyError final : public LibraryError {
public:
  EmptyNonEmptyError() : LibraryError("a non-empty list cannot be made from an empty list") {}
};

} // namespace handlecodec
