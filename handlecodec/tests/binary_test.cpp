#include "handlecodec/handlecodec.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace handlecodec;

// A record of a parameterised type, built from its element records the way the library's own
// parameterised records are: element records as reference template arguments, offered as a
// variable template so records nest.
template <const auto& A, const auto& B> void putPair(BinHandle& h, const std::pair<RecordValue<A>, RecordValue<B>>& x) {
  A.put_(h, x.first);
  B.put_(h, x.second);
}
template <const auto& A, const auto& B> std::pair<RecordValue<A>, RecordValue<B>> getPair(BinHandle& h) {
  auto a = A.get(h);
  auto b = B.get(h);
  return {std::move(a), std::move(b)};
}
template <const auto& A, const auto& B>
inline constexpr auto
    binaryPair = recordFromPut_<std::pair<RecordValue<A>, RecordValue<B>>, &putPair<A, B>, &getPair<A, B>>();

TEST(Binary, ParameterisedRecordsNest) {
  constexpr const auto& record = binaryPair<binaryWord8, binaryPair<binaryInt, binaryChar>>;
  BinHandle h = openBinMem(2);
  const std::pair<std::uint8_t, std::pair<Int, char32_t>> value{7, {-1, U'A'}};
  EXPECT_EQ(record.put(h, value).offset, 0);
  EXPECT_EQ(h.cursor(), 3);
  seekBin(h, 0);
  EXPECT_EQ(record.get(h), value);
}

// A three-byte value whose record supplies only put_, and one that supplies only put.
void putThree(BinHandle& h, const Int& x) {
  Byte* p = h.writeBytes(3);
  p[0] = p[1] = p[2] = static_cast<Byte>(x);
}
Bin<Int> putThreeAt(BinHandle& h, const Int& x) {
  const Bin<Int> p = tellBin<Int>(h);
  putThree(h, x);
  return p;
}
Int getThree(BinHandle& h) { return h.readBytes(3)[0]; }
constexpr Binary<Int> onlyPut_ = recordFromPut_<Int, &putThree, &getThree>();
constexpr Binary<Int> onlyPut = recordFromPut<Int, &putThreeAt, &getThree>();

TEST(Binary, DefaultsDefineEachWriterByTheOther) {
  BinHandle h = openBinMem(4);
  seekBin(h, 10);
  EXPECT_EQ(onlyPut_.put(h, 1).offset, 10);
  EXPECT_EQ(h.cursor(), 13);
  onlyPut.put_(h, 2);
  EXPECT_EQ(h.cursor(), 16);
  EXPECT_EQ(std::vector<Byte>(h.data() + 10, h.data() + 16), (std::vector<Byte>{1, 1, 1, 2, 2, 2}));
}

TEST(Binary, PutAtAndGetAtLeaveTheCursorAfterTheValue) {
  BinHandle h = openBinMem(16);
  seekBin(h, 10);
  putAt(binaryWord8, h, Bin<std::uint8_t>{2}, std::uint8_t{9});
  EXPECT_EQ(h.cursor(), 3);
  EXPECT_EQ(getAt(binaryWord8, h, Bin<std::uint8_t>{2}), 9);
  EXPECT_EQ(h.cursor(), 3);
  // At the capacity the seek grows the buffer, and the grown bytes read as zero.
  EXPECT_EQ(getAt(binaryWord8, h, Bin<std::uint8_t>{16}), 0);
  EXPECT_EQ(h.capacity(), 32);
  EXPECT_EQ(h.cursor(), 17);
}

TEST(Binary, FoldGetReadsEachValueBeforeItsStep) {
  using Pairs = std::vector<std::pair<Word, std::uint8_t>>;
  auto step = [](Word i, std::uint8_t v, Pairs acc) {
    acc.emplace_back(i, v);
    return acc;
  };
  BinHandle h = openBinMem(3);
  for (std::uint8_t b : {5, 6, 7}) putByte(h, b);
  seekBin(h, 0);
  EXPECT_TRUE(foldGet(binaryWord8, 0, h, Pairs{}, step).empty());
  EXPECT_EQ(h.cursor(), 0);
  EXPECT_EQ(foldGet(binaryWord8, 3, h, Pairs{}, step), (Pairs{{0, 5}, {1, 6}, {2, 7}}));

  seekBin(h, 1);
  Word steps = 0;
  EXPECT_THROW(foldGet(binaryWord8, 3, h, 0,
                       [&steps](Word, std::uint8_t, int acc) {
                         ++steps;
                         return acc;
                       }),
               platform::base::IOError);
  EXPECT_EQ(steps, 2U);
}

} // namespace
