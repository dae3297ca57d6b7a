// The in-memory entry points over the framework's runner.
#include "binaryfront/binaryfront.h"

#include <gtest/gtest.h>

#include "platform/testing/wire_vectors.h"

namespace {

using namespace platform::testing;
using namespace platform::stream;
namespace msg = platform::stream::messages;
using Bytes = std::vector<Byte>;
using Entry = std::pair<std::string, std::optional<std::int64_t>>;

inline constexpr auto binaryEntries = binaryOf<std::vector<Entry>>();
// A type whose get needs no bytes.
inline constexpr Binary<int> binaryNothing{nullptr, [](Reader&) { return 42; }, nullptr, nullptr, nullptr};

// Mixes empty and longer names, present and absent numbers: entry 0 is an empty name with no
// number, entry 1 is "b" with -977, entry 2 is "cc" with -1954. Every third entry has no number.
std::vector<Entry> sampleEntries(std::size_t n) {
  std::vector<Entry> out;
  for (std::size_t i = 0; i < n; ++i)
    out.emplace_back(std::string(i % 50, static_cast<char>('a' + i % 26)),
                     i % 3 == 0 ? std::nullopt : std::optional<std::int64_t>(static_cast<std::int64_t>(i) * -977));
  return out;
}

TEST(EncodeDecode, RoundTripsAValueSpanningManyChunks) {
  const auto value = sampleEntries(5000);
  const LazyByteString bytes = binaryfront::encode(binaryEntries, value);
  EXPECT_GT(bytes.chunks().size(), 3u);
  EXPECT_LE(bytes.chunks().front().size(), platform::bytes::smallChunkSize);
  EXPECT_EQ(bytes, platform::bytes::toLazyByteString(binaryEntries.put(value))) << "encode writes what put builds";
  EXPECT_EQ(binaryfront::decode(binaryEntries, bytes), value);
  auto result = binaryfront::decodeOrFail(binaryEntries, bytes);
  ASSERT_EQ(result.index(), 1u);
  // The end offset equals the whole size, so the decoder used every byte that encode wrote.
  EXPECT_EQ(std::get<1>(result).offset, static_cast<std::int64_t>(bytes.size()));
  EXPECT_TRUE(std::get<1>(result).remaining.empty());
}

TEST(EncodeDecode, TrailingBytesAreIgnoredAndLeftAsRemainingInput) {
  // The Int takes 8 bytes and two more follow. A split at 3 falls inside the Int; a split at 9
  // falls between the two extra bytes, so the remaining input has to join the rest of one chunk
  // with the next.
  const Bytes input = concat(count8(-5), {9, 9});
  EXPECT_EQ(binaryfront::decode(binaryInt, chunked(input, {3})), -5);
  auto result = binaryfront::decodeOrFail(binaryInt, chunked(input, {9}));
  ASSERT_EQ(result.index(), 1u);
  EXPECT_EQ(std::get<1>(result).offset, 8);
  EXPECT_EQ(flat(std::get<1>(result).remaining), (Bytes{9, 9}));
}

TEST(EncodeDecode, InputEndingInsideAValueIsAFailure) {
  const Bytes full = flat(binaryfront::encode(binaryEntries, sampleEntries(3)));
  // The last of the three entries has a number, so the encoding ends in that Int's 8 bytes.
  // Cutting 3 leaves 5 of them, and the failure is placed at the Int's start, not where the input
  // ran out.
  const Bytes cut(full.begin(), full.end() - 3);
  auto result = binaryfront::decodeOrFail(binaryEntries, chunked(cut, {5}));
  ASSERT_EQ(result.index(), 0u);
  const auto& failure = std::get<0>(result);
  EXPECT_EQ(failure.message, msg::endOfInput);
  EXPECT_EQ(failure.offset, static_cast<std::int64_t>(cut.size()) - 5) << "the last Int starts 5 bytes before the cut";
  EXPECT_EQ(flat(failure.remaining), Bytes(cut.end() - 5, cut.end()));
  try {
    binaryfront::decode(binaryEntries, chunked(cut, {}));
    FAIL() << "decode of short input returned";
  } catch (const platform::base::ErrorCall& e) {
    // decode raises the same failure with the offset put into the message.
    EXPECT_EQ(e.message(), msg::runFailure(failure.offset, failure.message));
  }
}

TEST(EncodeDecode, EmptyInputSucceedsOnlyForAGetThatNeedsNoBytes) {
  // This get returns 42 without touching the reader, so the end of input is never noticed.
  EXPECT_EQ(binaryfront::decode(binaryNothing, LazyByteString()), 42);
  auto result = binaryfront::decodeOrFail(binaryInt, LazyByteString());
  ASSERT_EQ(result.index(), 0u);
  EXPECT_EQ(std::get<0>(result).offset, 0);
  EXPECT_EQ(std::get<0>(result).message, msg::endOfInput);
  EXPECT_THROW(binaryfront::decode(binaryInt, LazyByteString()), platform::base::ErrorCall);
}

TEST(EncodeDecode, EncodeFallsBackToPutWhenARecordHasNoDirectWriter) {
  // Only put and get are set, so encode has no direct writer to call. 258 is 1 * 256 + 2, whose
  // two low bytes differ, so a wrong byte order would show.
  static constexpr Binary<std::int64_t> putOnly{binaryInt.put, binaryInt.get, nullptr, nullptr, nullptr};
  EXPECT_EQ(flat(binaryfront::encode(putOnly, std::int64_t{258})), count8(258));
}

TEST(EncodeDecode, AnExceptionWhileEncodingPropagates) {
  // C0 80 is not well-formed UTF-8. The exception must reach the caller with its own type, not
  // turned into an ErrorCall.
  EXPECT_THROW(binaryfront::encode(binaryString, std::string("\xC0\x80")), std::invalid_argument);
}

} // namespace
