#include "handlecodec/tests/support.h"

#include <functional>
#include <map>
#include <set>

namespace handlecodec {
namespace {

using namespace handlecodec::testing;

constexpr auto bytesList = binaryList<binaryWord8>;
constexpr auto intList = binaryList<binaryInt>;
constexpr auto unitList = binaryList<binaryUnit>;

TEST(ListRecord, CountThenElements) {
  EXPECT_EQ(encode(bytesList, {}), (Bytes{0}));
  EXPECT_EQ(encode(bytesList, {1, 2, 3}), (Bytes{3, 1, 2, 3}));
  EXPECT_EQ(decodeAll(bytesList, {0}), Bytes{});
  EXPECT_EQ(decodeAll(intList, {2, 0x7F, 0xC0, 0}), (std::vector<Int>{-1, 64}));
  // Count widths: 63 takes one byte, 64 two.
  EXPECT_EQ(encode(bytesList, Bytes(63, 0)).front(), 0x3F);
  const Bytes sixtyFour = encode(bytesList, Bytes(64, 0));
  EXPECT_EQ((Bytes{sixtyFour[0], sixtyFour[1]}), (Bytes{0xC0, 0}));
}

TEST(ListRecord, ByteListWorkersMatchTheListRecordOverBytes) {
  BinHandle h = openBinMem(1);
  putByteList(h, Bytes{1, 2, 3});
  EXPECT_EQ(written(h), encode(bytesList, {1, 2, 3}));
  BinHandle r = handleOver({3, 1, 2, 3});
  EXPECT_EQ(getByteList(r), (Bytes{1, 2, 3}));
  EXPECT_EQ(r.cursor(), 4);
}

TEST(ListRecord, CountsBeyondTheInputFailAtTheCapacity) {
  // The byte list reads up to the capacity, as byte-by-byte reads would, then fails.
  BinHandle bytes = handleOver({5, 1, 2});
  expectEndOfInput([&] { getByteList(bytes); });
  EXPECT_EQ(bytes.cursor(), 3);
  BinHandle elements = handleOver({5, 1, 2});
  expectEndOfInput([&] { bytesList.get(elements); });
  EXPECT_EQ(elements.cursor(), 3);
  // A huge count reserves nothing it cannot back.
  BinHandle huge = handleOver({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 1});
  expectEndOfInput([&] { intList.get(huge); });
}

TEST(ListRecord, NegativeCountsReadUntilTheInputEndsAndNeverLoopOverNothing) {
  // -1: elements of one byte are read until the capacity, then end of input.
  BinHandle bytes = handleOver({0x7F, 1, 2, 3});
  expectEndOfInput([&] { bytesList.get(bytes); });
  EXPECT_EQ(bytes.cursor(), 4);
  BinHandle raw = handleOver({0x7F, 1, 2, 3});
  expectEndOfInput([&] { getByteList(raw); });
  EXPECT_EQ(raw.cursor(), 4);
  // Elements of no bytes would count down forever: end of input at once.
  BinHandle units = handleOver({0x7F});
  expectEndOfInput([&] { unitList.get(units); });
  EXPECT_EQ(units.cursor(), 1);
  // A count read as 2^32 + 5 is 5 (the low 32 bits).
  EXPECT_EQ(decodeAll(unitList, {0x85, 0x80, 0x80, 0x80, 0x10}).size(), 5u);
}

TEST(ListRecord, ElementsOfNoBytesAreBoundedPerList) {
  const std::vector<Unit> most(256);
  EXPECT_EQ(encode(unitList, most), (Bytes{0x80, 0x02}));
  EXPECT_EQ(decodeAll(unitList, {0x80, 0x02}), most);
  // One more (a count of 257), or a count of 2^31 - 1 from five bytes, is more than the input can
  // back.
  BinHandle more = handleOver({0x81, 0x02});
  expectEndOfInput([&] { unitList.get(more); });
  BinHandle huge = handleOver({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
  expectEndOfInput([&] { unitList.get(huge); });
  // Nested lists of them stay linear in the input.
  static constexpr auto nested = binaryList<unitList>;
  Bytes stream{0xFF, 0xFF, 0x03};
  for (int i = 0; i < 64; ++i) stream.insert(stream.end(), {0xFF, 0xFF, 0x03});
  BinHandle h = handleOver(stream);
  expectEndOfInput([&] { nested.get(h); });
}

// Larger values of no bytes count by their size: 256 bytes of them per list.
TEST(ListRecord, ElementsOfNoBytesAreBoundedByTheirSize) {
  static constexpr auto pairs = binaryList<binaryPair<binaryUnit, binaryUnit>>;
  EXPECT_EQ(decodeAll(pairs, {0x80, 0x01}).size(), 128u);
  BinHandle morePairs = handleOver({0x81, 0x01});
  expectEndOfInput([&] { pairs.get(morePairs); });
  static constexpr auto sevens =
      binaryList<binaryTuple<binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit>>;
  EXPECT_EQ(decodeAll(sevens, {0x24}).size(), 36u);
  BinHandle moreSevens = handleOver({0x25});
  expectEndOfInput([&] { sevens.get(moreSevens); });
}

// What a reader refuses is refused when written, before any byte: more elements that hold nothing
// and take no bytes than the reader takes, in a list, a non-empty list or an array.
TEST(ListRecord, WritersRefuseMoreElementsOfNoBytesThanAReaderTakes) {
  static constexpr auto unitPairs = binaryList<binaryPair<binaryUnit, binaryUnit>>;
  static constexpr auto unitNonEmpty = binaryNonEmpty<binaryUnit>;
  static constexpr auto unitArray = binaryArray<binaryInt, binaryUnit>;
  struct Writer {
    std::function<void(BinHandle&, std::size_t)> write;
    std::size_t most;
  };
  const Writer writers[] = {
      {[](BinHandle& h, std::size_t n) { unitList.put_(h, std::vector<Unit>(n)); }, 256},
      {[](BinHandle& h, std::size_t n) { unitPairs.put_(h, std::vector<std::pair<Unit, Unit>>(n)); }, 128},
      {[](BinHandle& h, std::size_t n) {
         unitNonEmpty.put_(h, NonEmpty<Unit>{Unit{}, std::vector<Unit>(n - 1)});
       },
       256},
      {[](BinHandle& h, std::size_t n) {
         unitArray.put_(h, Array<Int, Unit>(0, static_cast<Int>(n) - 1, std::vector<Unit>(n)));
       },
       256},
  };
  for (std::size_t w = 0; w < std::size(writers); ++w) {
    BinHandle h = openBinMem(8);
    putByte(h, 0x2A);
    EXPECT_THROW(writers[w].write(h, writers[w].most + 1), std::invalid_argument) << w;
    EXPECT_EQ(written(h), (Bytes{0x2A})) << w;
    writers[w].write(h, writers[w].most);
    EXPECT_GT(h.cursor(), 1) << w;
  }
  // Elements that take bytes are not limited.
  EXPECT_EQ(encode(binaryList<binaryBool>, std::vector<bool>(257)).size(), 259u);
}

TEST(NonEmptyRecord, HeadThenTailAsOneList) {
  static constexpr auto record = binaryNonEmpty<binaryWord8>;
  EXPECT_EQ(encode(record, NonEmpty<Byte>{7, {}}), (Bytes{1, 7}));
  EXPECT_EQ(encode(record, NonEmpty<Byte>{7, {8, 9}}), (Bytes{3, 7, 8, 9}));
  EXPECT_EQ(decodeAll(record, {3, 7, 8, 9}), (NonEmpty<Byte>{7, {8, 9}}));
  // An empty list is refused once its bytes are consumed.
  BinHandle h = handleOver({0, 0xEE});
  EXPECT_THROW(record.get(h), EmptyNonEmptyError);
  EXPECT_EQ(h.cursor(), 1);
}

TEST(SetRecord, AscendingListingAndCollapsingRead) {
  static constexpr auto record = binarySet<binaryWord8>;
  EXPECT_EQ(encode(record, std::set<Byte>{3, 1, 2}), (Bytes{3, 1, 2, 3}));
  BinHandle h = handleOver({3, 2, 2, 1});
  EXPECT_EQ(record.get(h), (std::set<Byte>{1, 2}));
  EXPECT_EQ(h.cursor(), 4);
}

TEST(IntMapRecord, KeysAscendingAsIntsAndTheLastEntryWins) {
  static constexpr auto record = binaryIntMap<binaryWord8>;
  EXPECT_EQ(encode(record, IntMap<Byte>{{5, 0x10}, {-1, 0x20}}), (Bytes{2, 0x7F, 0x20, 0x05, 0x10}));
  EXPECT_EQ(decodeAll(record, {3, 5, 1, 0x7F, 2, 5, 3}), (IntMap<Byte>{{-1, 2}, {5, 3}}));
}

TEST(ArrayRecord, BoundsThenElements) {
  static constexpr auto record = binaryArray<binaryInt, binaryWord8>;
  using A = Array<Int, Byte>;
  const A abc(0, 2, {0x0A, 0x0B, 0x0C});
  EXPECT_EQ(encode(record, abc), (Bytes{0, 2, 3, 0x0A, 0x0B, 0x0C}));
  EXPECT_EQ(decodeAll(record, {0, 2, 3, 0x0A, 0x0B, 0x0C}), abc);

  const A empty(5, 1, {});
  EXPECT_EQ(encode(record, empty), (Bytes{5, 1, 0}));
  const A back = decodeAll(record, {5, 1, 0});
  EXPECT_EQ(back.lower(), 5);
  EXPECT_EQ(back.upper(), 1);
  EXPECT_EQ(back.size(), 0);
}

// Containers of Bool: the standard vector of bool holds no bools to refer to, so every container
// must hand out its elements some other way.
TEST(ArrayRecord, ElementsOfBoolBothWays) {
  static constexpr auto record = binaryArray<binaryInt, binaryBool>;
  const Array<Int, bool> flags(0, 4, {false, true, false, false, true});
  const Bytes form{0x00, 0x04, 0x05, 0x00, 0x01, 0x00, 0x00, 0x01};
  EXPECT_EQ(encode(record, flags), form);
  const auto back = decodeAll(record, form);
  EXPECT_EQ(back, flags);
  EXPECT_TRUE(back[1]);
  EXPECT_FALSE(back[3]);
  EXPECT_EQ(back.definedElements(), (std::vector<bool>{false, true, false, false, true}));
}

TEST(ListRecord, ContainersOfBoolBothWays) {
  static constexpr auto list = binaryList<binaryBool>;
  EXPECT_EQ(encode(list, {true, false, true}), (Bytes{3, 1, 0, 1}));
  EXPECT_EQ(decodeAll(list, {3, 1, 0, 1}), (std::vector<bool>{true, false, true}));
  static constexpr auto set = binarySet<binaryBool>;
  EXPECT_EQ(encode(set, {true, false}), (Bytes{2, 0, 1}));
  EXPECT_EQ(decodeAll(set, {3, 1, 0, 1}), (std::set<bool>{false, true}));
  static constexpr auto nonEmpty = binaryNonEmpty<binaryBool>;
  const auto ne = decodeAll(nonEmpty, {2, 1, 0});
  EXPECT_EQ(encode(nonEmpty, ne), (Bytes{2, 1, 0}));
  static constexpr auto map = binaryIntMap<binaryBool>;
  EXPECT_EQ(encode(map, IntMap<bool>{{5, true}, {-1, false}}), (Bytes{2, 0x7F, 0, 5, 1}));
}

TEST(ArrayRecord, StreamsThatDisagreeWithTheRange) {
  static constexpr auto record = binaryArray<binaryInt, binaryWord8>;
  // Surplus elements are dropped.
  const auto longer = decodeAll(record, {0, 1, 3, 7, 8, 9});
  EXPECT_EQ(longer.definedElements(), (Bytes{7, 8}));
  // Missing elements are undefined slots, which fail only when used.
  const auto shorter = decodeAll(record, {0, 2, 1, 7});
  EXPECT_EQ(shorter.size(), 3);
  EXPECT_EQ(shorter[0], 7);
  EXPECT_THROW((void)shorter[2], UndefinedElementError);
  // An index outside the bounds names its type, the index and the bounds.
  try {
    (void)shorter[3];
    ADD_FAILURE();
  } catch (const IndexError& e) {
    EXPECT_EQ(e.message(), "array index 3 of type Int is out of the bounds (0,2)");
  }
  // A range whose size a machine integer cannot hold fails once the bytes are consumed, without
  // making its slots.
  const Bytes wide{0x80, 0x80, 0x80, 0x80, 0x78, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0};
  BinHandle h = handleOver(wide);
  EXPECT_THROW(record.get(h), NegativeRangeError);
  EXPECT_EQ(h.cursor(), static_cast<Int>(wide.size()));
  // The largest range that fits is fine: its slots are undefined and take no room.
  const auto big = decodeAll(record, {0, 0xFE, 0xFF, 0xFF, 0xFF, 0x07, 0});
  EXPECT_EQ(big.size(), 0x7FFFFFFF);
}

// A range that claims more elements than an Int can count.
struct Oversized {
  std::size_t size() const { return std::size_t{1} << 31; }
  const Byte* begin() const { return nullptr; }
  const Byte* end() const { return nullptr; }
};

TEST(ListRecord, ACountBeyondTheLargestIntIsRefusedBeforeWriting) {
  BinHandle h = openBinMem(4);
  EXPECT_THROW(putListForm(h, Oversized{}, binaryWord8.put_), platform::base::ErrorCall);
  EXPECT_EQ(h.cursor(), 0);
}

} // namespace
} // namespace handlecodec
