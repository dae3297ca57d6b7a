#pragma once
// The wire tests' one vocabulary: checks of a codec record against one byte vector (GoogleTest only). Every check
// that reads, reads its input under every split (one chunk, two chunks at every position, one byte per chunk), so a
// case pins the same outcome however the input arrives.
//   - pinsBytes: the value writes exactly the bytes (through put, as list elements, and in output buffers of every
//     size), and the bytes read back to an equal value that ends at the last byte;
//   - readsAs: bytes the writer never produces read as a given value that ends at their last byte;
//   - failsAt: the bytes fail with a given message at a given offset, the input from there left unread;
//   - failsAtEveryCut: every proper prefix of the bytes fails as input ending early (with the framework's message, or
//     one a field reader of its own gives for it), at the start of the read the cut falls in;
//   - differOnlyInTheTag: two values of constructors with the same fields encode alike after their first byte;
//   - asksFor: under buffers of given sizes a builder makes exactly the given buffer requests, and writes the same
//     bytes as in one large buffer;
//   - pinsEveryConstructor: an enumeration's constructor k is the one byte k, and the byte past the last is rejected;
//   - Rows, pinsRows, coversEveryTag: a table of values and their bytes, and that its rows hold every constructor
//     of a sum in tag order; FailureRows and failsRows, RequestRow and asksForRows: tables of failures and requests;
//   - decoded, failedAt, doneOf, failureOf: a runner's result unpacked.
//
// The checks are compiled once in the kit over a RecordRead; a value type instantiates only its read.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bytes/scheduled_driver.h"
#include "platform/stream/runner.h"
#include "platform/stream/stream.h"
#include "platform/testing/test_kit.h"

namespace platform::testing {

using platform::bytes::ByteString;

// The hex text as hex() prints bytes: "1c00" -> "1c 00".
std::string hexOf(std::string_view hexText);

// "0000000000000003": a list or string count as its 8 bytes, for composing hex texts.
std::string countHex(std::uint64_t n);

// The bytes a check works on: hex text as bytesOf reads it ("1c 00", spaces optional), or the bytes themselves.
struct Encoding {
  Encoding() = default;
  Encoding(std::initializer_list<Byte> bytes) : bytes(bytes) {}
  Encoding(std::string_view hexText) : bytes(bytesOf(hexText)) {}
  Encoding(const char* hexText) : bytes(bytesOf(hexText)) {}
  Encoding(const std::string& hexText) : bytes(bytesOf(hexText)) {}
  Encoding(std::vector<Byte> bytes) : bytes(std::move(bytes)) {}
  std::vector<Byte> bytes;
};
std::ostream& operator<<(std::ostream& out, const Encoding& encoding);
// The bytes of `a` followed by those of `b`.
Encoding operator+(const Encoding& a, const Encoding& b);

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
                                     const RecordRead& read, const Encoding& encoding);
::testing::AssertionResult readsAs(const RecordRead& read, const Encoding& encoding);
::testing::AssertionResult failsAtEveryCut(const RecordRead& read, const Encoding& encoding,
                                           std::string_view alsoAccepted, const Reads* reads);
::testing::AssertionResult failsAt(const RecordRead& read, const Encoding& encoding, std::int64_t offset,
                                   std::string_view message);
::testing::AssertionResult differOnlyInTheTag(const platform::bytes::Builder& a, const platform::bytes::Builder& b);
::testing::AssertionResult coversEveryTag(const std::vector<std::vector<Byte>>& encodings, std::size_t count);
// One enumeration constructor: its builder alone and twice as a list, and its read.
struct ConstructorCase {
  platform::bytes::Builder put;
  platform::bytes::Builder putTwice;
  RecordRead read;
};
::testing::AssertionResult pinsEveryConstructor(const std::vector<ConstructorCase>& constructors,
                                                const platform::bytes::Builder& putAll, const RecordRead& read);
::testing::AssertionResult failedAt(const platform::stream::DecodeError& failure, std::int64_t offset,
                                    std::string_view message, const std::optional<Encoding>& remaining);
} // namespace detail

// The value writes exactly the bytes, whatever the output buffers, also as list elements; the bytes, alone and
// followed by another byte, read back to the value, ending at its last byte, however the input is chunked.
template <class T>
::testing::AssertionResult pinsBytes(const platform::stream::Binary<T>& record, const T& value,
                                     const Encoding& encoding) {
  return detail::pinsBytes(record.put(value), record.putList({value, value}), RecordRead(record, &value), encoding);
}

// The bytes, alone and followed by another byte, read as `expected`, ending at their last byte, however the input is
// chunked: for encodings the reader accepts but the writer never produces.
template <class T>
::testing::AssertionResult readsAs(const platform::stream::Binary<T>& record, const Encoding& encoding,
                                   const T& expected) {
  return detail::readsAs(RecordRead(record, &expected), encoding);
}

// Every proper prefix of the bytes fails with the end-of-input message (or `alsoAccepted`, when given), leaving the
// input from the failure's offset on, however the prefix is chunked. With the reads, that offset is exactly where the
// read the cut falls in starts; without them, it is the cut itself or the offset of the prefix one byte shorter (the
// cut splits a read that starts before it).
template <class T>
::testing::AssertionResult failsAtEveryCut(const platform::stream::Binary<T>& record, const Encoding& encoding,
                                           std::string_view alsoAccepted = {}) {
  return detail::failsAtEveryCut(RecordRead(record, static_cast<const T*>(nullptr)), encoding, alsoAccepted, nullptr);
}

template <class T>
::testing::AssertionResult failsAtEveryCut(const platform::stream::Binary<T>& record, const Encoding& encoding,
                                           const Reads& reads, std::string_view alsoAccepted = {}) {
  return detail::failsAtEveryCut(RecordRead(record, static_cast<const T*>(nullptr)), encoding, alsoAccepted, &reads);
}

// The bytes fail with `message` at `offset`, the input from there on left unread, however the input is chunked.
template <class T>
::testing::AssertionResult failsAt(const platform::stream::Binary<T>& record, const Encoding& encoding,
                                   std::int64_t offset, std::string_view message) {
  return detail::failsAt(RecordRead(record, static_cast<const T*>(nullptr)), encoding, offset, message);
}

::testing::AssertionResult asksFor(const platform::bytes::Builder& builder, const std::vector<std::size_t>& sizes,
                                   const std::vector<platform::bytes::BufferRequest>& requests);

// The encodings of `a` and `b` differ in their first byte (the tag) and agree in every byte after it.
template <class A, class B>
::testing::AssertionResult differOnlyInTheTag(const platform::stream::Binary<A>& recordA, const A& a,
                                              const platform::stream::Binary<B>& recordB, const B& b) {
  return detail::differOnlyInTheTag(recordA.put(a), recordB.put(b));
}

// A table of values and their bytes, one row a case (with what it shows, when the value alone does not say); and of
// inputs that fail, with where and why.
template <class T> struct Row {
  T value;
  Encoding bytes;
  const char* what = "";
};
template <class T> using Rows = std::vector<Row<T>>;
struct FailureRow {
  Encoding bytes;
  std::int64_t offset;
  std::string_view message;
};
using FailureRows = std::vector<FailureRow>;

// Every row pins its bytes.
template <class T> void pinsRows(const platform::stream::Binary<T>& record, const Rows<T>& rows) {
  for (const auto& [value, bytes, what] : rows) EXPECT_TRUE(pinsBytes(record, value, bytes)) << what << " " << bytes;
}

// Every row fails as it says.
template <class T> void failsRows(const platform::stream::Binary<T>& record, const FailureRows& rows) {
  for (const auto& [bytes, offset, message] : rows) EXPECT_TRUE(failsAt(record, bytes, offset, message)) << bytes;
}

// A table of builders, the sizes of the buffers each is given, and the requests it must make there.
struct RequestRow {
  const char* what;
  platform::bytes::Builder builder;
  std::vector<std::size_t> sizes;
  std::vector<platform::bytes::BufferRequest> requests;
};
void asksForRows(std::initializer_list<RequestRow> rows);

// The rows of a sum's table, by their first byte (the tag), come in tag order and hold each of its `count`
// constructors, and no other.
template <class T>::testing::AssertionResult coversEveryTag(const Rows<T>& rows, std::size_t count) {
  std::vector<std::vector<Byte>> encodings;
  for (const auto& row : rows) encodings.push_back(row.bytes.bytes);
  return detail::coversEveryTag(encodings, count);
}

// Constructor k of an enumeration of `count` constructors is the one byte k, as pinsBytes checks it; the list of all
// of them is its count and those bytes in order; the byte `count` is rejected as a tag out of range, and no input as
// input ending early, both at offset 0.
template <class E>
::testing::AssertionResult pinsEveryConstructor(const platform::stream::Binary<E>& record, std::size_t count) {
  std::vector<E> all;
  for (std::size_t k = 0; k < count; ++k) all.push_back(static_cast<E>(k));
  std::vector<detail::ConstructorCase> constructors;
  for (const E& value : all)
    constructors.push_back({record.put(value), record.putList({value, value}), RecordRead(record, &value)});
  return detail::pinsEveryConstructor(constructors, record.putList(all),
                                      RecordRead(record, static_cast<const E*>(nullptr)));
}

// A runner's result: it decoded (or says where it failed), and its two sides.
template <class T>::testing::AssertionResult decoded(const platform::stream::DecodeResult<T>& result) {
  if (result.index() == 1) return ::testing::AssertionSuccess();
  const auto& failure = std::get<0>(result);
  return ::testing::AssertionFailure() << "fails at " << failure.offset << ": " << failure.message;
}
template <class T> const platform::stream::Decoded<T>& doneOf(const platform::stream::DecodeResult<T>& result) {
  return std::get<1>(result);
}
template <class T> const platform::stream::DecodeError& failureOf(const platform::stream::DecodeResult<T>& result) {
  return std::get<0>(result);
}

// The result is a failure with `message` at `offset` (and, when given, these bytes left unread).
template <class T>
::testing::AssertionResult failedAt(const platform::stream::DecodeResult<T>& result, std::int64_t offset,
                                    std::string_view message, const std::optional<Encoding>& remaining = {}) {
  if (result.index() != 0) return ::testing::AssertionFailure() << "decodes, ending at " << doneOf(result).offset;
  return detail::failedAt(failureOf(result), offset, message, remaining);
}

// The encoding of `value` through its record in one large buffer, and with the writer given buffers of 1, 2 and 3
// bytes in turn, so that every ensure meets a full buffer somewhere.
template <class T> std::vector<Byte> encodeWhole(const T& value) {
  return flat(platform::bytes::toLazyByteString(platform::stream::binaryOf<T>().put(value)));
}
template <class T> std::vector<Byte> encodeTiny(const T& value) {
  auto run = platform::bytes::runScheduled(
      {1, 2, 3}, [&](platform::bytes::BufferWriter& w) { platform::stream::Codec<T>::write(w, value); });
  return flat(run.bytes);
}

} // namespace platform::testing
