#include "handlecodec/tests/support.h"

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::bytes::ByteString;
using platform::compiler::FastString;

TEST(ByteStringRecord, LengthThenRawBytes) {
  EXPECT_EQ(encode(binaryByteString, ByteString()), (Bytes{0}));
  EXPECT_EQ(encode(binaryByteString, ByteString{0x61, 0x62, 0x63}), (Bytes{3, 0x61, 0x62, 0x63}));
  const Bytes long64 = encode(binaryByteString, ByteString(Bytes(64, 0xAB)));
  ASSERT_EQ(long64.size(), 66u);
  EXPECT_EQ((Bytes{long64[0], long64[1]}), (Bytes{0xC0, 0}));
  EXPECT_EQ(encode(binaryByteString, ByteString(Bytes(63, 1))).front(), 0x3F);
  EXPECT_EQ(decodeAll(binaryByteString, {0}), ByteString());
  EXPECT_EQ(decodeAll(binaryByteString, {3, 0x61, 0x62, 0x63}), (ByteString{0x61, 0x62, 0x63}));
  // A length of 2^32 + 5 is 5.
  EXPECT_EQ(decodeAll(binaryByteString, {0x85, 0x80, 0x80, 0x80, 0x10, 1, 2, 3, 4, 5}).size(), 5u);
}

TEST(ByteStringRecord, WritingGrowsOnceForThePayload) {
  BinHandle h = openBinMem(4);
  putBS(h, ByteString(Bytes(10, 7)));
  EXPECT_EQ(h.capacity(), 16);
  EXPECT_EQ(h.cursor(), 11);
  BinHandle at5 = openBinMem(8);
  at5.writeBytes(5);
  EXPECT_EQ(binaryByteString.put(at5, ByteString{1}).offset, 5);
}

// A handle's own bytes written back over themselves, a little earlier: the string is written as it
// stood before the write, for short and long lengths, and also when the write grows the buffer.
TEST(ByteStringRecord, TheHandlesOwnBytesWrittenOverThemselves) {
  struct Case {
    std::size_t length;
    Int at;
    Int capacity;
  };
  for (const Case& c :
       {Case{10, 0, 256}, Case{63, 0, 256}, Case{64, 0, 256}, Case{200, 0, 256}, Case{10, 8, 16}, Case{100, 90, 128}}) {
    BinHandle h = openBinMem(c.capacity);
    for (std::size_t i = 0; i < c.length; ++i) putByte(h, static_cast<Byte>(i + 1));
    const Bytes before = written(h);
    const ByteString own = withBinBuffer(h, [](const ByteString& bytes) { return bytes; });
    seekBin(h, c.at);
    putBS(h, own);
    Bytes expected(before.begin(), before.begin() + c.at);
    const Bytes string = encode(binaryByteString, ByteString(before));
    expected.insert(expected.end(), string.begin(), string.end());
    EXPECT_EQ(written(h), expected) << c.length << " at " << c.at;
  }
  // A plain span of the handle's bytes, with nothing else holding the buffer a growth replaces.
  BinHandle h = openBinMem(8);
  for (Byte b : {1, 2, 3, 4, 5, 6, 7, 8}) putByte(h, b);
  seekBin(h, 2);
  putBytes(h, {h.data(), 8});
  EXPECT_EQ(written(h), (Bytes{1, 2, 8, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// The length's bytes and the string's bytes are two runs, each growing the buffer when it needs to.
TEST(ByteStringRecord, WritingGrowsForTheLengthThenForTheBytes) {
  BinHandle h = openBinMem(4);
  h.writeBytes(4);
  putBS(h, ByteString{1, 2, 3}); // the length's end 5 grows to 8, the bytes then end at 8
  EXPECT_EQ(h.capacity(), 8);
  EXPECT_EQ(h.cursor(), 8);
}

TEST(ByteStringRecord, BadLengthsFailWithTheCursorJustAfterTheLength) {
  BinHandle short_ = handleOver({5, 1, 2, 3});
  expectEndOfInput([&] { binaryByteString.get(short_); });
  EXPECT_EQ(short_.cursor(), 1);
  BinHandle negative = handleOver({0x7F, 1, 2});
  EXPECT_THROW(binaryByteString.get(negative), NegativeSizeError);
  EXPECT_EQ(negative.cursor(), 1);
  BinHandle cut = handleOver({0x80});
  expectEndOfInput([&] { binaryByteString.get(cut); });
  EXPECT_EQ(cut.cursor(), 1);
}

TEST(ByteStringRecord, AReadStringOwnsItsBytes) {
  Bytes storage{2, 0x61, 0x62};
  BinHandle h = handleOver(storage);
  const ByteString s = binaryByteString.get(h);
  seekBin(h, 0);
  putByte(h, 0);
  putByte(h, 0);
  putByte(h, 0);
  EXPECT_EQ(s, (ByteString{0x61, 0x62}));
}

TEST(PutFS, WritesTheWholeStringWithoutHooks) {
  BinHandle h = openBinMem(4); // noUserData: no hook may be called
  putFS(h, FastString("fg"));
  EXPECT_EQ(written(h), (Bytes{2, 0x66, 0x67}));
}

TEST(BinDataRecord, SizeThenBytesIntoAFreshBuffer) {
  BinHandle source = openBinMem(8);
  for (Byte b : {0xAA, 0xBB, 0xCC}) putByte(source, b);
  const BinData block = handleData(source); // only the first 3 of 8 bytes count
  EXPECT_EQ(encode(binaryBinData, block), (Bytes{3, 0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(encode(binaryBinData, BinData{}), (Bytes{0}));

  const Bytes stream{3, 0xAA, 0xBB, 0xCC};
  BinHandle h = handleOver(stream);
  const BinData back = binaryBinData.get(h);
  EXPECT_EQ(back.size, 3);
  EXPECT_EQ(back.bufferSize, 3);
  EXPECT_NE(back.buffer.get(), h.data() + 1); // copied, not shared
  EXPECT_EQ((Bytes{back.buffer[0], back.buffer[1], back.buffer[2]}), (Bytes{0xAA, 0xBB, 0xCC}));
}

TEST(BinDataRecord, RefusesBlocksThatClaimMoreThanTheirBuffer) {
  BinData lying{10, BinBuffer(new Byte[2]{1, 2}), 2};
  BinHandle h = openBinMem(4);
  EXPECT_THROW(binaryBinData.put_(h, lying), platform::base::ErrorCall);
  EXPECT_EQ(h.cursor(), 0);
  EXPECT_THROW(binaryBinData.put_(h, (BinData{-1, nullptr, 0})), platform::base::ErrorCall);
  EXPECT_THROW(dataHandle(lying), platform::base::ErrorCall);

  BinHandle negative = handleOver({0x7F});
  EXPECT_THROW(binaryBinData.get(negative), NegativeSizeError);
  BinHandle short_ = handleOver({5, 1, 2, 3});
  expectEndOfInput([&] { binaryBinData.get(short_); });
  EXPECT_EQ(short_.cursor(), 1);
}

} // namespace
} // namespace handlecodec
