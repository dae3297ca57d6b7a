#pragma once
// Test helpers: the same bytes as lazy byte strings broken in different places, and a check that
// a decode gives the same outcome however its input is broken.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bytes/bytes.h"
#include "platform/stream/stream.h"

namespace stream_test {

using platform::bytes::Byte;
using platform::bytes::ByteString;
using platform::bytes::LazyByteString;

inline LazyByteString chunked(const std::vector<Byte>& bytes, const std::vector<std::size_t>& cuts) {
  std::vector<ByteString> chunks;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    chunks.emplace_back(std::span<const Byte>(bytes.data() + from, cut - from));
    from = cut;
  }
  chunks.emplace_back(std::span<const Byte>(bytes.data() + from, bytes.size() - from));
  return LazyByteString(std::move(chunks));
}

// Every way to break `bytes` checked: one chunk, two chunks at every position, one byte per chunk.
inline std::vector<std::pair<std::string, LazyByteString>> everySplit(const std::vector<Byte>& bytes) {
  std::vector<std::pair<std::string, LazyByteString>> out;
  out.emplace_back("whole", chunked(bytes, {}));
  for (std::size_t cut = 1; cut < bytes.size(); ++cut)
    out.emplace_back("cut at " + std::to_string(cut), chunked(bytes, {cut}));
  std::vector<std::size_t> each;
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) each.push_back(cut);
  out.emplace_back("one byte per chunk", chunked(bytes, each));
  return out;
}

inline std::vector<Byte> toVector(const LazyByteString& bytes) {
  const ByteString strict = bytes.toStrict();
  return {strict.begin(), strict.end()};
}

inline std::vector<Byte> concat(std::vector<Byte> a, const std::vector<Byte>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The 8-byte big-endian form of a count, for building inputs.
inline std::vector<Byte> count8(std::int64_t n) {
  std::vector<Byte> out(8);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<Byte>(static_cast<std::uint64_t>(n) >> (56 - 8 * i));
  return out;
}

// The encoding of `value` through Codec<T>, with the writer given buffers of 1, 2 and 3 bytes in
// turn, so that every ensure meets a full buffer somewhere.
template <class T> std::vector<Byte> encodeTiny(const T& value) {
  auto run = platform::bytes::runScheduled(
      {1, 2, 3}, [&](platform::bytes::BufferWriter& w) { platform::stream::Codec<T>::write(w, value); });
  return toVector(run.bytes);
}

template <class T> std::vector<Byte> encodeWhole(const T& value) {
  return toVector(platform::bytes::toLazyByteString(platform::stream::binaryOf<T>().put(value)));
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
    EXPECT_EQ(toVector(done.remaining), std::vector<Byte>{0xEE}) << how;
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
    EXPECT_EQ(toVector(failure.remaining), std::vector<Byte>(bytes.begin() + offset, bytes.end())) << how;
  }
}

// The value writes exactly `bytes` (whatever the buffers) and reads back from them.
template <class T> void expectEncoding(const T& value, const std::vector<Byte>& bytes) {
  EXPECT_EQ(encodeWhole(value), bytes);
  EXPECT_EQ(encodeTiny(value), bytes);
  expectDecodes(bytes, value);
}

} // namespace stream_test
