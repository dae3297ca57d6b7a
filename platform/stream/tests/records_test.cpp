// Records: the framework's records and records built from records write and read the same bytes
// as the codecs they stand for.
#include <functional>
#include <utility>
#include <vector>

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

// A value whose codec counts the checks made of it.
struct Counted {
  std::int64_t value = 0;
};
inline int checksMade = 0;

} // namespace

template <> struct platform::stream::Codec<Counted> {
  static void checkWritable(const Counted&) { ++checksMade; }
  static void write(BufferWriter& w, const Counted& c) { Codec<std::int64_t>::write(w, c.value); }
  static Counted read(Reader& r) { return Counted{Codec<std::int64_t>::read(r)}; }
};

namespace {

inline constexpr auto binaryCounted = binaryOf<Counted>();
inline constexpr auto binaryCountedList = binaryList<binaryCounted>();
inline constexpr auto binaryCountedLists = binaryList<binaryCountedList>();

// Each element of a list is checked at most once: put and putList check the whole value before
// they copy it, and their builders and the lists inside do not check again; a list's writer checks
// none of the elements of a list that fits its buffer (each element's writer refuses what it cannot
// write) or whose driver can take it back (a lazy byte string's), and, before the list reaches a
// new buffer of another driver, the elements from the one being written on, once, the lists
// inside them included.
TEST(Records, ListWritersCheckEachElementOnce) {
  const std::vector<Counted> three{{1}, {2}, {3}};
  const std::vector<std::vector<Counted>> lists{{{1}, {2}}, {}, {{3}}};
  struct Case {
    const char* name;
    std::function<void(BufferWriter&)> write;
    int checksWhereTakenBack; // in one chunk, or in lazy chunks of 16
    int checksInBuffersOf16;  // the first holds the count and an Int, or two counts
  };
  const std::vector<Case> cases = {
      {"writeList", [&](BufferWriter& w) { binaryCounted.writeList(w, three); }, 0, 2},
      {"a list of lists", [&](BufferWriter& w) { binaryCountedLists.write(w, lists); }, 0, 3},
      {"writeList of lists", [&](BufferWriter& w) { binaryCountedList.writeList(w, lists); }, 0, 3},
      {"putList, run twice",
       [&](BufferWriter& w) {
         const platform::bytes::Builder b = binaryCounted.putList(three);
         b.run(w);
         b.run(w);
       },
       3, 3},
      {"put of a list of lists", [&](BufferWriter& w) { binaryCountedLists.put(lists).run(w); }, 3, 3},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {std::size_t{4096}, std::size_t{16}}) {
      checksMade = 0;
      (void)platform::bytes::toLazyByteStringWith(chunk, chunk, c.write);
      EXPECT_EQ(checksMade, c.checksWhereTakenBack) << c.name << ", lazy chunks of " << chunk;
    }
    checksMade = 0;
    (void)platform::bytes::runScheduled({16}, c.write);
    EXPECT_EQ(checksMade, c.checksInBuffersOf16) << c.name << ", buffers of 16";
  }
}

} // namespace
