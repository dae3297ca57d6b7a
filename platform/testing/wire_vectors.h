#pragma once
// Checks of a codec record against one byte vector, for the wire tests of every type family (GoogleTest only):
//   - pinsBytes: the value writes exactly the bytes (through put, as list elements, and in output buffers of every
//     size), and the bytes read back to an equal value that ends at the last byte, however the input is chunked;
//   - failsAt: the bytes fail with a given message at a given offset, the input from there left unread;
//   - differOnlyInTheTag: two values of constructors with the same fields encode alike after their first byte;
//   - failsAtEveryCut: every proper prefix of the bytes fails as input ending early (with the framework's message, or
//     one a field reader of its own gives for it);
//   - asksFor: under buffers of given sizes a builder makes exactly the given buffer requests, and writes the same
//     bytes as in one large buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes/scheduled_driver.h"
#include "platform/stream/stream.h"
#include "platform/testing/test_kit.h"

namespace platform::testing {

// The hex text as hex() prints bytes: "1c00" -> "1c 00".
inline std::string hexOf(std::string_view hexText) { return hex(bytesOf(hexText)); }

// "0000000000000003": a list or string count as its 8 bytes, for composing hex texts.
inline std::string countHex(std::uint64_t n) {
  std::string out;
  for (int shift = 56; shift >= 0; shift -= 8) {
    static constexpr char digits[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned>((n >> shift) & 0xFF);
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
  }
  return out;
}

template <class T>
::testing::AssertionResult pinsBytes(const platform::stream::Binary<T>& record, const T& value,
                                     std::string_view hexText) {
  const std::vector<Byte> expected = bytesOf(hexText);
  const std::string viaPut = hex(platform::bytes::toLazyByteString(record.put(value)));
  if (viaPut != hex(expected))
    return ::testing::AssertionFailure() << "put writes " << viaPut << ", expected " << hex(expected);
  // A list element has the bytes of the value alone.
  const std::string asList = hex(platform::bytes::toLazyByteString(record.putList({value, value})));
  if (asList != hex(bytesOf(countHex(2) + std::string(hexText) + std::string(hexText))))
    return ::testing::AssertionFailure() << "as list elements: " << asList;
  // The bytes do not depend on where the output buffers break.
  for (std::size_t size = 1; size <= expected.size(); ++size) {
    const auto run = platform::bytes::runScheduled({size}, record.put(value));
    if (flat(run.bytes) != expected)
      return ::testing::AssertionFailure() << "in buffers of " << size << " bytes: " << hex(run.bytes);
  }
  std::vector<Byte> followed = expected;
  followed.push_back(0xAA);
  std::vector<LazyByteString> inputs = splits(expected);
  inputs.push_back(whole(followed));
  for (const LazyByteString& input : inputs) {
    const auto result = platform::stream::runGetOrFail(record, input);
    if (result.index() != 1)
      return ::testing::AssertionFailure() << "reading " << hex(input) << " fails at " << std::get<0>(result).offset
                                           << ": " << std::get<0>(result).message;
    const auto& done = std::get<1>(result);
    if (!(done.value == value))
      return ::testing::AssertionFailure() << "reading " << hex(input) << " gives another value";
    if (done.offset != static_cast<std::int64_t>(expected.size()))
      return ::testing::AssertionFailure() << "reading " << hex(input) << " stops at " << done.offset;
    const std::vector<Byte> all = flat(input);
    if (flat(done.remaining) !=
        std::vector<Byte>(all.begin() + static_cast<std::ptrdiff_t>(expected.size()), all.end()))
      return ::testing::AssertionFailure() << "reading " << hex(input) << " leaves " << hex(done.remaining);
  }
  return ::testing::AssertionSuccess();
}

// Every proper prefix of the bytes fails with the end-of-input message (or `alsoAccepted`, when given), at an offset
// within the prefix, leaving the input from there.
template <class T>
::testing::AssertionResult failsAtEveryCut(const platform::stream::Binary<T>& record, std::string_view hexText,
                                           std::string_view alsoAccepted = {}) {
  const std::vector<Byte> bytes = bytesOf(hexText);
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::vector<Byte> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    const auto result = platform::stream::runGetOrFail(record, whole(prefix));
    if (result.index() != 0) return ::testing::AssertionFailure() << "the first " << cut << " bytes read as a value";
    const auto& failure = std::get<0>(result);
    const bool within = failure.offset >= 0 && failure.offset <= static_cast<std::int64_t>(cut);
    const bool known = failure.message == platform::stream::messages::endOfInput ||
                       (!alsoAccepted.empty() && failure.message == alsoAccepted);
    if (!known || !within ||
        flat(failure.remaining) != std::vector<Byte>(prefix.begin() + failure.offset, prefix.end()))
      return ::testing::AssertionFailure() << "the first " << cut << " bytes fail at " << failure.offset << ": "
                                           << failure.message << ", leaving " << hex(failure.remaining);
  }
  return ::testing::AssertionSuccess();
}

template <class T>
::testing::AssertionResult failsAt(const platform::stream::Binary<T>& record, std::string_view hexText,
                                   std::int64_t offset, std::string_view message) {
  const std::vector<Byte> bytes = bytesOf(hexText);
  const auto result = platform::stream::runGetOrFail(record, whole(bytes));
  if (result.index() != 0) return ::testing::AssertionFailure() << hex(bytes) << " reads as a value";
  const auto& failure = std::get<0>(result);
  if (failure.offset != offset || failure.message != message || offset > static_cast<std::int64_t>(bytes.size()))
    return ::testing::AssertionFailure() << hex(bytes) << " fails at " << failure.offset << ": " << failure.message;
  const std::vector<Byte> rest(bytes.begin() + offset, bytes.end());
  if (flat(failure.remaining) != rest)
    return ::testing::AssertionFailure() << hex(bytes) << " leaves " << hex(failure.remaining) << ", not " << hex(rest);
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult asksFor(const platform::bytes::Builder& builder,
                                          const std::vector<std::size_t>& sizes,
                                          const std::vector<platform::bytes::BufferRequest>& requests) {
  const auto run = platform::bytes::runScheduled(sizes, builder);
  if (run.requests != requests) {
    auto failure = ::testing::AssertionFailure() << "requests:";
    for (const auto& [needed, position] : run.requests) failure << " " << needed << " at " << position;
    return failure;
  }
  const std::string atOnce = hex(platform::bytes::toLazyByteString(builder));
  if (hex(run.bytes) != atOnce)
    return ::testing::AssertionFailure() << "writes " << hex(run.bytes) << " instead of " << atOnce;
  return ::testing::AssertionSuccess();
}

// The encodings of `a` and `b` differ in their first byte (the tag) and agree in every byte after it.
template <class A, class B>
::testing::AssertionResult differOnlyInTheTag(const platform::stream::Binary<A>& recordA, const A& a,
                                              const platform::stream::Binary<B>& recordB, const B& b) {
  const std::vector<Byte> x = flat(platform::bytes::toLazyByteString(recordA.put(a)));
  const std::vector<Byte> y = flat(platform::bytes::toLazyByteString(recordB.put(b)));
  if (x.empty() || x.size() != y.size() || x.front() == y.front() || !std::equal(x.begin() + 1, x.end(), y.begin() + 1))
    return ::testing::AssertionFailure() << hex(x) << " against " << hex(y);
  return ::testing::AssertionSuccess();
}

} // namespace platform::testing
