#pragma once
// The runners: a decode over a whole input, as a failure-or-success value or as a value that
// raises ErrorCall. Decoders fail by throwing DecodeFailure; it is caught here, once. Every other
// exception passes through unchanged.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/base/errors.h"
#include "platform/bytes/lazy_byte_string.h"
#include "platform/stream/binary.h"
#include "platform/stream/reader.h"

namespace platform::stream {

template <class T> struct Decoded {
  platform::bytes::LazyByteString remaining;
  std::int64_t offset;
  T value;
};
struct DecodeError {
  platform::bytes::LazyByteString remaining;
  std::int64_t offset;
  std::string message;
};
// Index 0 (left): failure; index 1 (right): success. Both sides carry the remaining input and the
// offset, as the in-memory runner gives them; the file decoder (binaryfront::FileDecodeResult) and
// the build tool's wrapper (compatbinary::DecodeOutcome) carry less, so each has a type of its own.
template <class T> using DecodeResult = std::variant<DecodeError, Decoded<T>>;

// Runs the record's get on `reader`; the input after the value is left unread.
template <class T> DecodeResult<T> runGetOrFail(const Binary<T>& record, Reader& reader) {
  try {
    T value = record.get(reader);
    return DecodeResult<T>(std::in_place_index<1>, Decoded<T>{reader.remaining(), reader.offset(), std::move(value)});
  } catch (const DecodeFailure& failure) {
    return DecodeResult<T>(std::in_place_index<0>, DecodeError{reader.remaining(), failure.offset, failure.message});
  }
}
template <class T> DecodeResult<T> runGetOrFail(const Binary<T>& record, const platform::bytes::LazyByteString& input) {
  Reader reader(input);
  return runGetOrFail(record, reader);
}

// The value, or ErrorCall with messages::runFailure(offset, message).
template <class T> T runGet(const Binary<T>& record, const platform::bytes::LazyByteString& input) {
  Reader reader(input);
  try {
    return record.get(reader);
  } catch (const DecodeFailure& failure) {
    throw platform::base::ErrorCall(messages::runFailure(failure.offset, failure.message), "platform::stream::runGet");
  }
}

} // namespace platform::stream
