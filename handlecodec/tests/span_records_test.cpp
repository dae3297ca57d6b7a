/*
 * Checks the bytes of span records against images written out by hand, then reads them back.
 * encodeS writes a value into a new handle and returns the bytes before its cursor, while decodeS
 * also expects the read to consume its whole input. Both install hooks that store a file name
 * inline, so no string table is needed. The last test leaves those hooks out.
 */
#include "handlecodec/tests/support.h"

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using namespace platform::compiler;

// H: the bytes the test hooks write for the file name "f".
const Bytes H{1, 0x66};

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

template <class T> Bytes encodeS(const Binary<T>& record, const T& x) {
  return encode(record, x, withInlineStrings(openBinMem(4)));
}
template <class T> T decodeS(const Binary<T>& record, const Bytes& bytes) {
  return decodeAll(record, bytes, &withInlineStrings);
}

TEST(SpanRecords, ReasonsAreTagsAndOtherCarriesItsString) {
  const std::vector<std::pair<UnhelpfulSpanReason, Bytes>> cases = {
      {UnhelpfulNoLocationInfo{}, {0}},
      {UnhelpfulWiredIn{}, {1}},
      {UnhelpfulInteractive{}, {2}},
      {UnhelpfulGenerated{}, {3}},
      {UnhelpfulOther{FastString("f")}, concat({{4}, H})},
  };
  for (const auto& [reason, bytes] : cases) {
    EXPECT_EQ(encodeS(binaryUnhelpfulSpanReason, reason), bytes);
    EXPECT_EQ(decodeS(binaryUnhelpfulSpanReason, bytes), reason);
  }
  // A tag above 4 raises no error: 5 and 0xFF both read as the reason that carries a string, so a
  // string must follow.
  for (Byte tag : {Byte{5}, Byte{0xFF}})
    EXPECT_EQ(decodeS(binaryUnhelpfulSpanReason, concat({{tag}, H})),
              UnhelpfulSpanReason(UnhelpfulOther{FastString("f")}));
}

TEST(SpanRecords, RealSpansAreTheFileAndFourInts) {
  const BinSpan span{RealSrcSpan{FastString("f"), 1, 1, 2, 10}};
  EXPECT_EQ(encodeS(binaryBinSpan, span), concat({H, {1, 1, 2, 0x0A}}));
  EXPECT_EQ(decodeS(binaryBinSpan, concat({H, {1, 1, 2, 0x0A}})), span);
  // 64 needs two bytes, 0xC0 then 0, because bit 6 of the last byte is the sign; a lone 0x40 would
  // mean -64. -1 fits in 0x7F.
  const BinSpan wide{RealSrcSpan{FastString("f"), -1, 64, 0, 0}};
  EXPECT_EQ(encodeS(binaryBinSpan, wide), concat({H, {0x7F, 0xC0, 0, 0, 0}}));
  // A line of 2^32 + 5 keeps its low 32 bits.
  EXPECT_EQ(decodeS(binaryBinSpan, concat({H, {0x85, 0x80, 0x80, 0x80, 0x10, 1, 1, 1}})).unBinSpan.startLine, 5);
}

TEST(SpanRecords, SourceSpansDropTheBufferPartAndRejectNoTag) {
  const RealSrcSpan real{FastString("f"), 1, 2, 3, 4};
  const BinSrcSpan withBuffer{RealSpan{real, BufSpan{5, 6}}};
  const Bytes realBytes = concat({{0}, H, {1, 2, 3, 4}});
  // The buffer part leaves no bytes, so the value read back is compared with a span without one,
  // not with withBuffer.
  EXPECT_EQ(encodeS(binaryBinSrcSpan, withBuffer), realBytes);
  EXPECT_EQ(decodeS(binaryBinSrcSpan, realBytes), (BinSrcSpan{RealSpan{real, {}}}));

  EXPECT_EQ(encodeS(binaryBinSrcSpan, BinSrcSpan{UnhelpfulSpan{UnhelpfulGenerated{}}}), (Bytes{1, 3}));
  // Tag 7 is taken like 1, so the next byte, 2, is the reason's tag.
  EXPECT_EQ(decodeS(binaryBinSrcSpan, {7, 2}), (BinSrcSpan{UnhelpfulSpan{UnhelpfulInteractive{}}}));
  EXPECT_EQ(decodeS(binaryBinSrcSpan, concat({{1, 9}, H})),
            (BinSrcSpan{UnhelpfulSpan{UnhelpfulOther{FastString("f")}}}));

  // The span tag is consumed before the missing reason tag fails the read, which leaves the cursor
  // at 1.
  BinHandle cut = handleOver({1});
  expectEndOfInput([&] { binaryBinSrcSpan.get(cut); });
  EXPECT_EQ(cut.cursor(), 1);
}

TEST(SpanRecords, LocatedValuesAreTheSpanThenTheValue) {
  static constexpr auto located = binaryBinLocated<binaryInteger>;
  const BinLocated<platform::bignum::Integer> x{
      L(SrcSpan(UnhelpfulSpan{UnhelpfulWiredIn{}}), platform::bignum::Integer(5))};
  EXPECT_EQ(encodeS(located, x), (Bytes{1, 1, 0, 5}));
  EXPECT_EQ(decodeS(located, {1, 1, 0, 5}), x);
}

TEST(SpanRecords, StringHooksComeFromTheHandle) {
  BinHandle h = openBinMem(4);
  expectPanic("Binary.UserData: no put_fs",
              [&] { binaryBinSrcSpan.put_(h, BinSrcSpan{UnhelpfulSpan{UnhelpfulOther{FastString("x")}}}); });
  EXPECT_EQ(written(h), (Bytes{1, 4})); // the tags before the hook stay written
  BinHandle r = handleOver({0});
  expectPanic("Binary.UserData: no get_fs", [&] { binaryBinSrcSpan.get(r); });
}

} // namespace
} // namespace handlecodec
