// What decoding and put allocate, and what a failed allocation leaves behind. Decoding: a name
// longer than the inline capacity takes its one block, and a non-empty list its one vector,
// nothing more. put: one copy of the value. Counted by replacing the global operator new in this
// program, which can also be told to fail at a given allocation; each count is the difference to
// a value of the same shape that allocates nothing of its own (a short name, an empty list), so
// the bookkeeping of the reader or the builder cancels out.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "astcodec/astcodec.h"
#include "astcodec/tests/nested_values.h"
#include "binaryfront/binaryfront.h"
#include "platform/bytes/bytes.h"
#include "platform/syntax/teardown.h"
#include "platform/testing/counted_new.h"
#include "platform/testing/test_kit.h"

namespace {

using platform::bytes::Byte;
using platform::testing::allocations;
using platform::testing::bytesOf;
using platform::testing::failingAllocation;
using platform::testing::releases;

// The allocations of reading one value of `record` from `hex` (one chunk), the reader made
// beforehand.
template <class Record> long allocationsReading(const Record& record, const std::string& hex) {
  const auto input = platform::testing::whole(bytesOf(hex));
  platform::stream::Reader reader(input);
  EXPECT_TRUE(reader.prefetch(1));
  const long before = allocations;
  { const auto value = record.get(reader); }
  const long made = allocations - before;
  EXPECT_TRUE(reader.atEnd()) << hex;
  return made;
}

TEST(DecodeAllocations, ANameLongerThanTheInlineCapacityTakesOneBlock) {
  const long inlineName = allocationsReading(astcodec::binaryOccName, "0000000000000003 616263");
  const struct {
    const char* what;
    const char* hex;
    long more;
  } cases[] = {
      {"7 bytes", "0000000000000007 61626364656667", 0},
      {"8 bytes", "0000000000000008 6162636465666768", 1},
      {"20 bytes of ASCII", "0000000000000014 6162636465666768696a6b6c6d6e6f7071727374", 1},
      {"20 bytes, ten two-byte characters", "000000000000000a C3A9C3A9C3A9C3A9C3A9C3A9C3A9C3A9C3A9C3A9", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(allocationsReading(astcodec::binaryOccName, c.hex) - inlineName, c.more) << c.what;
}

TEST(DecodeAllocations, ANonEmptyListTakesItsVectorAlone) {
  // Exp_28 holds one string, Exp_31 a non-empty list of them; strings this short allocate nothing.
  const long oneString = allocationsReading(astcodec::binaryExp, "1c 0000000000000001 61");
  for (const char* hex :
       {"1f 0000000000000001 0000000000000001 61", "1f 0000000000000002 0000000000000001 61 0000000000000001 62"})
    EXPECT_EQ(allocationsReading(astcodec::binaryExp, hex) - oneString, 1) << hex;
}

// The long names of one decode share runs of memory: 100 names of 12 bytes, 32 bytes each in a run,
// take runs of 512, 1024 and 2048 bytes (15, 31 and 63 names) beside the list's vector; a name
// longer than 256 bytes takes a block of its own. Everything is freed with the value, or when the
// decode fails halfway.
TEST(DecodeAllocations, TheLongNamesOfADecodeShareRuns) {
  const auto names = platform::stream::binaryOf<std::vector<platform::syntax::OccName>>();
  std::string hex = "0000000000000064";
  for (int i = 0; i < 100; ++i) { // "abcdefghi100" to "abcdefghi199"
    hex += " 000000000000000c 616263646566676869";
    for (const char digit : std::to_string(100 + i)) hex += std::string("3") + digit;
  }
  EXPECT_EQ(allocationsReading(names, hex), 4);
  EXPECT_EQ(allocationsReading(names, "0000000000000001 000000000000012c" + std::string(600, '6')), 2);

  const long allocatedBefore = allocations;
  const long releasedBefore = releases;
  {
    const auto decoded = platform::stream::runGet(names, platform::testing::whole(bytesOf(hex)));
    ASSERT_EQ(decoded.size(), 100u);
    EXPECT_EQ(decoded[99].f0.view(), "abcdefghi199");
    const auto failed =
        platform::stream::runGetOrFail(names, platform::testing::whole(bytesOf(hex.substr(0, hex.size() - 40))));
    EXPECT_EQ(failed.index(), 0u) << "a cut input fails";
  }
  EXPECT_EQ(allocations - allocatedBefore, releases - releasedBefore);
}

// A list longer than one list may reserve up front grows as the bytes read raise the decode's budget, not by doubling
// alone: 5000 expressions of 80 bytes, 10 bytes each on the wire, get room for 819 (64 KiB), then for 2458 more (the
// budget after 8198 bytes read), then for the rest; doubling would have taken four vectors.
TEST(DecodeAllocations, ALongListGrowsAsTheBytesReadRaiseTheBudget) {
  static_assert(sizeof(platform::syntax::Exp) == 80, "the counts below assume 80-byte expressions");
  std::string hex = "0000000000001388";
  for (int i = 0; i < 5000; ++i) hex += " 1c 0000000000000001 61";
  EXPECT_EQ(allocationsReading(platform::stream::binaryOf<std::vector<platform::syntax::Exp>>(), hex), 3);
}

// The reader's own bookkeeping over an input of one chunk: none, from making the reader to the end
// of a decode, so that decoding a short name from a whole input allocates nothing at all.
TEST(DecodeAllocations, TheReaderOfOneChunkAllocatesNothingOfItsOwn) {
  const auto input = platform::testing::whole(bytesOf("0000000000000003 616263"));
  const long before = allocations;
  Byte first = 0;
  Byte last = 0;
  bool atEnd = true;
  {
    platform::stream::Reader reader(input);
    first = reader.readByte();
    last = reader.take(9)[8];
    atEnd = reader.atEnd();
  }
  EXPECT_EQ(first, 0x00);
  EXPECT_EQ(last, 0x62);
  EXPECT_FALSE(atEnd);
  EXPECT_EQ(allocations - before, 0) << "a reader";
  const long beforeDecode = allocations;
  const auto name = platform::stream::runGet(astcodec::binaryOccName, input);
  EXPECT_EQ(allocations - beforeDecode, 0) << "a decode";
  EXPECT_EQ(name.f0.view(), "abc");
}

// put copies the value into its builder once: what put of a list allocates beyond put of an empty
// list is what one copy of the list allocates.
TEST(PutAllocations, PutCopiesTheValueOnce) {
  using platform::syntax::Exp;
  static constexpr auto expressions = platform::stream::binaryList<astcodec::binaryExp>();
  const auto allocationsOf = [](auto&& make) {
    const long before = allocations;
    const auto made = make();
    return allocations - before;
  };
  std::vector<Exp> list;
  for (int i = 0; i < 1000; ++i) list.push_back(platform::syntax::Exp_26{Exp(platform::syntax::Exp_29{""})});
  const long copy = allocationsOf([&] { return list; });
  EXPECT_EQ(copy, 1001) << "the vector and a box per expression";
  const long builder = allocationsOf([] { return expressions.put({}); });
  EXPECT_EQ(allocationsOf([&] { return expressions.put(list); }) - builder, copy);

  const Exp deep = astcodec::testing::nested(1000);
  const long deepCopy = allocationsOf([&] { return deep; });
  const long leafBuilder = allocationsOf([] { return astcodec::binaryExp.put(Exp(platform::syntax::Exp_29{""})); });
  EXPECT_EQ(allocationsOf([&] { return astcodec::binaryExp.put(deep); }) - leafBuilder, deepCopy);
}

// A copy that fails part way (here inside put) destroys the levels it has built without their
// sums' destructors; the thread's count of running destructors must come out where it was, or
// destroying a deep tree on that thread later recurses without bound.
TEST(FailedCopies, LeaveTheTeardownOfTheirThreadBounded) {
  const platform::syntax::Exp value = astcodec::testing::nested(1500);
  for (int round = 0; round < 250; ++round) {
    failingAllocation = allocations + 1490;
    EXPECT_THROW((void)astcodec::binaryExp.put(value), std::bad_alloc);
    failingAllocation = -1;
  }
  EXPECT_EQ(platform::syntax::detail::TeardownQueue::state.nesting, 0);
  { const platform::syntax::Exp deep = astcodec::testing::nested(300000); }
  SUCCEED() << "300,000 levels destroyed";
}

} // namespace

// A sum an emplace left valueless (its copy failed to allocate) has no encoding: put and the
// direct writer refuse it as std::visit does, the writer before any byte of it, on its own and
// inside a tree; a binder likewise.
template <std::size_t I, class T> void makeValueless(T& v, const T& like) {
  failingAllocation = allocations + 1;
  EXPECT_THROW(v.value.template emplace<I>(*std::get_if<I>(&like.value)), std::bad_alloc);
  failingAllocation = -1;
  ASSERT_TRUE(v.value.valueless_by_exception());
}

// The bytes a direct write of `v` through `record` leaves, expecting it to throw `bad_variant_access`.
template <class Record, class T> std::size_t bytesLeftWriting(const Record& record, const T& v) {
  const auto bytes = platform::bytes::toLazyByteString(platform::bytes::Builder(
      [&](platform::bytes::BufferWriter& w) { EXPECT_THROW(record.write(w, v), std::bad_variant_access); }));
  return bytes.size();
}

TEST(FailedCopies, AValuelessSumIsRefusedByEveryWriter) {
  using namespace platform::syntax;
  const std::string text(40, 't');
  const Exp like{Exp_28{text}};
  Exp lone = like;
  makeValueless<28>(lone, like);
  EXPECT_THROW((void)astcodec::binaryExp.put(lone), std::bad_variant_access);
  EXPECT_THROW((void)binaryfront::encode(astcodec::binaryExp, lone), std::bad_variant_access);
  EXPECT_EQ(bytesLeftWriting(astcodec::binaryExp, lone), 0u) << "nothing of a valueless sum is written";

  Exp tree{Exp_7{Box<Exp>(like)}};
  makeValueless<28>(*std::get_if<7>(&tree.value)->f0, like);
  EXPECT_THROW((void)astcodec::binaryExp.put(tree), std::bad_variant_access);
  EXPECT_THROW((void)binaryfront::encode(astcodec::binaryExp, tree), std::bad_variant_access);

  const TyVarBndrUnit longer{TyVarBndr_1<Unit>{Name{OccName{text}, NameFlavour{}}, Unit{}, Box<Type>(Type_21{})}};
  TyVarBndrUnit binder{TyVarBndr_0<Unit>{}};
  makeValueless<1>(binder, longer);
  EXPECT_THROW((void)astcodec::binaryTyVarBndrUnit.put(binder), std::bad_variant_access);
  EXPECT_EQ(bytesLeftWriting(astcodec::binaryTyVarBndrUnit, binder), 0u)
      << "nothing of a valueless binder is written, its tag included";
}
