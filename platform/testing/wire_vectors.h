#pragma once
// Checks of a codec record against one byte vector, for the wire tests of every type family (GoogleTest only):
//   - pinsBytes: the value writes exactly the bytes (through put, as list elements, and in output buffers of every
//     size), and the bytes read back to an equal value that ends at the last byte, however the input is chunked;
//   - failsAt: the bytes fail with a given message at a given offset, the input from there left unread, however the
//     input is chunked;
//   - differOnlyInTheTag: two values of constructors with the same fields encode alike after their first byte;
//   - failsAtEveryCut: every proper prefix of the bytes fails as input ending early (with the framework's message, or
//     one a field reader of its own gives for it), at the start of the read the cut falls in;
//   - asksFor: under buffers of given sizes a builder makes exactly the given buffer requests, and writes the same
//     bytes as in one large buffer.
//
// The checks are compiled once in the kit over a RecordRead; a value type instantiates only its read.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bytes/scheduled_driver.h"
#include "platform/stream/stream.h"
#include "platform/testing/test_kit.h"

namespace platform::testing {

// The hex text as hex() prints bytes: "1c00" -> "1c 00".
std::string hexOf(std::string_view hexText);

// "0000000000000003": a list or string count as its 8 bytes, for composing hex texts.
std::string countHex(std::uint64_t n);

// What reading one input through a record gave: the value's end or the failure's offset, the failure's message, the
// input left unread, and whether the value equals the one expected.
struct ReadOutcome {
  bool failed = false;
  std::int64_t offset = 0;
  std::string message;
  LazyByteString remaining;
  bool equal = false;
};

// Reads an input through a record, as the in-memory runner does, and compares the value with an expected one (none
// when `expected` is null). Refers to the record and the value: both must outlive it.
class RecordRead {
public:
  template <class T>
  RecordRead(const platform::stream::Binary<T>& record, const T* expected)
      : record_(&record), expected_(expected), read_(&readAs<T>) {}

  ReadOutcome operator()(const LazyByteString& input) const { return read_(record_, expected_, input); }

private:
  template <class T> static ReadOutcome readAs(const void* record, const void* expected, const LazyByteString& input);

  const void* record_;
  const void* expected_;
  ReadOutcome (*read_)(const void*, const void*, const LazyByteString&);
};

template <class T>
ReadOutcome RecordRead::readAs(const void* record, const void* expected, const LazyByteString& input) {
  platform::stream::Reader reader(input);
  ReadOutcome out;
  try {
    const T value = static_cast<const platform::stream::Binary<T>*>(record)->get(reader);
    out.offset = reader.offset();
    out.equal = expected != nullptr && value == *static_cast<const T*>(expected);
  } catch (const platform::stream::DecodeFailure& failure) {
    out.failed = true;
    out.offset = failure.offset;
    out.message = failure.message;
  }
  out.remaining = reader.remaining();
  return out;
}

// The reads a decoder makes of an encoding, as their lengths in order: a tag byte, a count, one character, a
// fixed-width integer, the bytes of a byte string. A read that runs out consumes nothing, so input that ends inside
// a read fails at the offset where that read starts.
struct Reads {
  Reads(std::initializer_list<std::size_t> lengths) : lengths(lengths) {}
  explicit Reads(std::vector<std::size_t> lengths) : lengths(std::move(lengths)) {}
  // These reads followed by those of `next`.
  Reads then(const Reads& next) const;
  // The reads of the parts, one after the other.
  static Reads of(std::initializer_list<Reads> parts);

  std::vector<std::size_t> lengths;
};

namespace detail {
::testing::AssertionResult pinsBytes(const platform::bytes::Builder& put, const platform::bytes::Builder& putTwice,
                                     const RecordRead& read, std::string_view hexText);
::testing::AssertionResult failsAtEveryCut(const RecordRead& read, std::string_view hexText,
                                           std::string_view alsoAccepted, const Reads* reads);
::testing::AssertionResult failsAt(const RecordRead& read, std::string_view hexText, std::int64_t offset,
                                   std::string_view message);
::testing::AssertionResult differOnlyInTheTag(const platform::bytes::Builder& a, const platform::bytes::Builder& b);
} // namespace detail

template <class T>
::testing::AssertionResult pinsBytes(const platform::stream::Binary<T>& record, const T& value,
                                     std::string_view hexText) {
  return detail::pinsBytes(record.put(value), record.putList({value, value}), RecordRead(record, &value), hexText);
}

// Every proper prefix of the bytes fails with the end-of-input message (or `alsoAccepted`, when given), leaving the
// input from the failure's offset on. With the reads, that offset is exactly where the read the cut falls in starts;
// without them, it is the cut itself or the offset of the prefix one byte shorter (the cut splits a read that starts
// before it).
template <class T>
::testing::AssertionResult failsAtEveryCut(const platform::stream::Binary<T>& record, std::string_view hexText,
                                           std::string_view alsoAccepted = {}) {
  return detail::failsAtEveryCut(RecordRead(record, static_cast<const T*>(nullptr)), hexText, alsoAccepted, nullptr);
}

template <class T>
::testing::AssertionResult failsAtEveryCut(const platform::stream::Binary<T>& record, std::string_view hexText,
                                           const Reads& reads, std::string_view alsoAccepted = {}) {
  return detail::failsAtEveryCut(RecordRead(record, static_cast<const T*>(nullptr)), hexText, alsoAccepted, &reads);
}

template <class T>
::testing::AssertionResult failsAt(const platform::stream::Binary<T>& record, std::string_view hexText,
                                   std::int64_t offset, std::string_view message) {
  return detail::failsAt(RecordRead(record, static_cast<const T*>(nullptr)), hexText, offset, message);
}

::testing::AssertionResult asksFor(const platform::bytes::Builder& builder, const std::vector<std::size_t>& sizes,
                                   const std::vector<platform::bytes::BufferRequest>& requests);

// The encodings of `a` and `b` differ in their first byte (the tag) and agree in every byte after it.
template <class A, class B>
::testing::AssertionResult differOnlyInTheTag(const platform::stream::Binary<A>& recordA, const A& a,
                                              const platform::stream::Binary<B>& recordB, const B& b) {
  return detail::differOnlyInTheTag(recordA.put(a), recordB.put(b));
}

} // namespace platform::testing
