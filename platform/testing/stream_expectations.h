#pragma once
// Expectations over the stream framework's codecs: a value writes exactly the given bytes under any
// buffers, and decodes (or fails) the same however its input is broken.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bytes/bytes.h"
#include "platform/stream/stream.h"
#include "platform/testing/test_kit.h"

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

// Decoding `bytes` followed by a trailing byte gives `expected`, the offset of the value's end and
// the trailing byte as remaining input, however the input is broken.
template <class T> void expectDecodes(const std::vector<Byte>& bytes, const T& expected) {
  const std::vector<Byte> input = concat(bytes, {0xEE});
  for (const auto& [how, lazy] : everySplit(input)) {
    auto result = platform::stream::runGetOrFail(platform::stream::binaryOf<T>(), lazy);
    ASSERT_EQ(result.index(), 1u) << how << ": " << std::get<0>(result).message;
    const auto& done = std::get<1>(result);
    EXPECT_TRUE(done.value == expected) << how;
    EXPECT_EQ(done.offset, static_cast<std::int64_t>(bytes.size())) << how;
    EXPECT_EQ(flat(done.remaining), std::vector<Byte>{0xEE}) << how;
  }
}

// Decoding `bytes` fails with `message` at `offset`, with the input from there on as remaining
// input, however the input is broken.
template <class T> void expectFails(const std::vector<Byte>& bytes, std::int64_t offset, std::string_view message) {
  for (const auto& [how, lazy] : everySplit(bytes)) {
    auto result = platform::stream::runGetOrFail(platform::stream::binaryOf<T>(), lazy);
    ASSERT_EQ(result.index(), 0u) << how;
    const auto& failure = std::get<0>(result);
    EXPECT_EQ(failure.message, message) << how;
    EXPECT_EQ(failure.offset, offset) << how;
    EXPECT_EQ(flat(failure.remaining), std::vector<Byte>(bytes.begin() + offset, bytes.end())) << how;
  }
}

// The value writes exactly `bytes` (whatever the buffers) and reads back from them.
template <class T> void expectEncoding(const T& value, const std::vector<Byte>& bytes) {
  EXPECT_EQ(encodeWhole(value), bytes);
  EXPECT_EQ(encodeTiny(value), bytes);
  expectDecodes(bytes, value);
}

} // namespace platform::testing
