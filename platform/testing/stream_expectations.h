#pragma once
// Expectations over the stream framework's codecs: a value writes exactly the given bytes under any
// buffers, and decodes (or fails) the same however its input is broken.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bytes/bytes.h"
#include "platform/stream/stream.h"
#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace platform::testing {

using platform::bytes::Byte;
using platform::bytes::ByteString;
using platform::bytes::LazyByteString;

// The encoding of `value` through Codec<T>, with the writer given buffers of 1, 2 and 3 bytes in
// turn, so that every ensure meets a full buffer somewhere.
template <class T> std::vector<Byte> encodeTiny(const T& value) {
  auto run = platform::bytes::runScheduled(
      {1, 2, 3}, [&](platform::bytes::BufferWriter& w) { platform::stream::Codec<T>::write(w, value); });
  return flat(run.bytes);
}

template <class T> std::vector<Byte> encodeWhole(const T& value) {
  return flat(platform::bytes::toLazyByteString(platform::stream::binaryOf<T>().put(value)));
}

namespace detail {
void expectDecodes(const std::vector<Byte>& bytes, const RecordRead& read);
void expectFails(const std::vector<Byte>& bytes, std::int64_t offset, std::string_view message, const RecordRead& read);
} // namespace detail

// Decoding `bytes` followed by a trailing byte gives `expected`, the offset of the value's end and
// the trailing byte as remaining input, however the input is broken.
template <class T> void expectDecodes(const std::vector<Byte>& bytes, const T& expected) {
  const platform::stream::Binary<T> record = platform::stream::binaryOf<T>();
  detail::expectDecodes(bytes, RecordRead(record, &expected));
}

// Decoding `bytes` fails with `message` at `offset`, with the input from there on as remaining
// input, however the input is broken.
template <class T> void expectFails(const std::vector<Byte>& bytes, std::int64_t offset, std::string_view message) {
  const platform::stream::Binary<T> record = platform::stream::binaryOf<T>();
  detail::expectFails(bytes, offset, message, RecordRead(record, static_cast<const T*>(nullptr)));
}

// The value writes exactly `bytes` (whatever the buffers) and reads back from them.
template <class T> void expectEncoding(const T& value, const std::vector<Byte>& bytes) {
  EXPECT_EQ(encodeWhole(value), bytes);
  EXPECT_EQ(encodeTiny(value), bytes);
  expectDecodes(bytes, value);
}

} // namespace platform::testing
