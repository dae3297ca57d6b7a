// Records: the framework's records and records built from records write and read the same bytes
// as the codecs they stand for.
#include <gtest/gtest.h>

#include "platform/bytes/bytes.h"
#include "platform/stream/stream.h"
#include "platform/testing/wire_vectors.h"

namespace {

using namespace platform::stream;
using platform::bytes::ByteString;
using platform::bytes::LazyByteString;
using platform::bytes::toLazyByteString;

inline constexpr auto binaryInts = binaryList<binaryInt>();
inline constexpr auto binaryMaybeString = binaryMaybe<binaryString>();
inline constexpr auto binaryIntBool = binaryPair<binaryInt, binaryBool>();
inline constexpr auto binaryTriple3 = binaryTriple<binaryWord8, binaryChar, binaryByteString>();
inline constexpr auto binaryNested = binaryList<binaryIntBool>();

template <class T> LazyByteString viaCodec(const T& value) {
  return platform::bytes::toLazyByteStringWith(16, 16, [&](BufferWriter& w) { Codec<T>::write(w, value); });
}

template <class T> T roundTrip(const Binary<T>& record, const T& value) {
  const LazyByteString bytes = toLazyByteString(record.put(value));
  EXPECT_EQ(bytes, viaCodec(value));
  auto result = runGetOrFail(record, bytes);
  EXPECT_TRUE(platform::testing::decoded(result));
  return platform::testing::doneOf(result).value;
}

TEST(Records, BuiltRecordsMatchTheCodecsOfTheirTypes) {
  EXPECT_EQ(roundTrip(binaryInts, std::vector<std::int64_t>{1, -2, 3}), (std::vector<std::int64_t>{1, -2, 3}));
  EXPECT_EQ(roundTrip(binaryMaybeString, std::optional<std::string>("hé")), std::optional<std::string>("hé"));
  EXPECT_EQ(roundTrip(binaryIntBool, std::pair<std::int64_t, bool>(7, true)), (std::pair<std::int64_t, bool>(7, true)));
  const std::tuple<std::uint8_t, char32_t, ByteString> triple{9, U'\x1F600', ByteString{1, 2}};
  EXPECT_EQ(roundTrip(binaryTriple3, triple), triple);
  const std::vector<std::pair<std::int64_t, bool>> nested{{1, false}, {2, true}};
  EXPECT_EQ(roundTrip(binaryNested, nested), nested);
  const TypeRep rep{"core", "Option", "Option", {TypeRep{"core", "Numbers", "Int", {}}}};
  EXPECT_EQ(roundTrip(binaryTypeRep, rep), rep);
}

TEST(Records, PutListWritesTheWholeList) {
  const std::vector<std::string> values{"a", "bc"};
  EXPECT_EQ(toLazyByteString(binaryString.putList(values)), viaCodec(values));
}

} // namespace
