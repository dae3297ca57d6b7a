// The wire checks read under every split: a reader whose failure depends on where the input's chunks break is caught.
#include "platform/testing/wire_vectors.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "platform/stream/tag.h"

namespace platform::testing {
namespace {

using platform::stream::Binary;
using platform::stream::DecodeFailure;
using platform::stream::Reader;

// A byte, then a 2-byte big-endian number: the sum of the two.
int readPair(Reader& reader) {
  const int first = reader.readByte();
  return first + reader.readBigEndian<std::uint16_t>();
}

// The same, except that when the byte ends its chunk and more input follows, the number's failure names a wrong
// offset: a fault that reading the whole input alone never meets.
int readPairFaultyAtChunkEnds(Reader& reader) {
  const int first = reader.readByte();
  if (reader.available() == 0 && reader.prefetch(1))
    throw DecodeFailure{reader.offset() + 1, std::string(platform::stream::messages::endOfInput)};
  return first + reader.readBigEndian<std::uint16_t>();
}

constexpr Binary<int> pair{nullptr, &readPair, nullptr, nullptr, nullptr};
constexpr Binary<int> faultyPair{nullptr, &readPairFaultyAtChunkEnds, nullptr, nullptr, nullptr};

TEST(WireChecks, CutsAreReadUnderEverySplit) {
  EXPECT_TRUE(failsAtEveryCut(pair, "01 00 02", Reads{1, 2}));
  EXPECT_FALSE(failsAtEveryCut(faultyPair, "01 00 02", Reads{1, 2}));
  EXPECT_FALSE(failsAtEveryCut(faultyPair, "01 00 02"));
}

TEST(WireChecks, ReadsAndFailuresAreCheckedUnderEverySplit) {
  EXPECT_TRUE(readsAs(pair, "01 00 02", 3));
  EXPECT_FALSE(readsAs(faultyPair, "01 00 02", 3));
  EXPECT_TRUE(failsAt(pair, "01 00", 1, platform::stream::messages::endOfInput));
  EXPECT_FALSE(failsAt(faultyPair, "01 00", 1, platform::stream::messages::endOfInput));
}

enum class Colour { Red, Green, Blue };

// Colour as its one tag byte, reading tags below `accepted`: 3 is right, 4 lets the byte past the last through.
template <std::size_t accepted> struct ColourCodec {
  static void write(platform::bytes::BufferWriter& w, const Colour& c) {
    platform::stream::writeTag(w, static_cast<std::uint8_t>(c));
  }
  static Colour read(Reader& r) { return static_cast<Colour>(platform::stream::readTag(r, accepted)); }
};

TEST(WireChecks, EveryConstructorOfAnEnumerationAndNoMore) {
  EXPECT_TRUE(pinsEveryConstructor(platform::stream::binaryOf<Colour, ColourCodec<3>>(), 3));
  EXPECT_FALSE(pinsEveryConstructor(platform::stream::binaryOf<Colour, ColourCodec<4>>(), 3));
  EXPECT_FALSE(pinsEveryConstructor(platform::stream::binaryOf<Colour, ColourCodec<2>>(), 3));
}

} // namespace
} // namespace platform::testing
