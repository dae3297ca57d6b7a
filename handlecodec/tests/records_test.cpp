#include "handlecodec/handlecodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "handlecodec/tests/support.h"

namespace {

using namespace handlecodec;
using namespace handlecodec::testing;
using platform::compiler::Fingerprint;

TEST(MachineRecords, Encodings) {
  EXPECT_EQ(encode(binaryWord16, std::uint16_t{65535}), (Bytes{0xFF, 0xFF, 0x03}));
  EXPECT_EQ(encode(binaryWord32, std::uint32_t{4294967295U}), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
  EXPECT_EQ(encode(binaryWord64, std::numeric_limits<std::uint64_t>::max()),
            (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
  struct IntCase {
    Int value;
    Bytes bytes;
  };
  for (const auto& c : std::vector<IntCase>{{64, {0xC0, 0x00}},
                                            {-1, {0x7F}},
                                            {2147483647, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
                                            {-2147483647 - 1, {0x80, 0x80, 0x80, 0x80, 0x78}}}) {
    EXPECT_EQ(encode(binaryInt, c.value), c.bytes);
    EXPECT_EQ(encode(binaryInt64, std::int64_t{c.value}), c.bytes);
    EXPECT_EQ(decodeAll(binaryInt, c.bytes), c.value);
  }
  EXPECT_EQ(encode(binaryInt8, std::int8_t{-1}), (Bytes{0xFF}));
  EXPECT_EQ(decodeAll(binaryInt8, {0x80}), -128);
  EXPECT_EQ(encode(binaryChar, U'A'), (Bytes{0x41}));
  EXPECT_EQ(encode(binaryChar, char32_t{0x10FFFF}), (Bytes{0xFF, 0xFF, 0x43}));
  EXPECT_EQ(decodeAll(binaryChar, {0x80, 0xB0, 0x03}), char32_t{0xD800});
  EXPECT_EQ(encode(binaryFingerprint, Fingerprint{1, 2}), (Bytes{0x01, 0x02}));
  EXPECT_EQ(decodeAll(binaryFingerprint, {0x01, 0x02}), (Fingerprint{1, 2}));
}

TEST(MachineRecords, IntKeepsTheLow32BitsOfA64BitValue) {
  EXPECT_EQ(decodeAll(binaryInt, {0x85, 0x80, 0x80, 0x80, 0x10}), 5);
}

TEST(MachineRecords, CharAboveTheLastCodePointIsARangeError) {
  BinHandle h = handleOver({0x80, 0x80, 0x44});
  try {
    (void)binaryChar.get(h);
    FAIL();
  } catch (const CharRangeError& e) {
    EXPECT_EQ(e.codePoint(), 0x110000U);
  }
  EXPECT_EQ(h.cursor(), 3);
}

TEST(MachineRecords, PutReturnsThePositionBeforeTheValue) {
  BinHandle h = openBinMem(1);
  EXPECT_EQ(binaryWord16.put(h, 300).offset, 0);
  EXPECT_EQ(binaryWord16.put(h, 300).offset, 2);
  EXPECT_EQ(std::vector<Byte>(h.data(), h.data() + 4), (Bytes{0xAC, 0x02, 0xAC, 0x02}));
  EXPECT_EQ(binaryFingerprint.put(h, Fingerprint{300, 1}).offset, 4);
  EXPECT_EQ(h.cursor(), 7);
}

TEST(MachineRecords, FailedReadsLeaveTheCursorAsTheirBytesLeftIt) {
  BinHandle h = handleOver({0x80});
  expectEndOfInput([&] { (void)binaryWord32.get(h); });
  EXPECT_EQ(h.cursor(), 1);
  expectEndOfInput([&] { (void)binaryInt8.get(h); });
  EXPECT_EQ(h.cursor(), 1);
}

TEST(FixedLength, EncodingsAndTheirReadsLeaveTheCursorOnFailure) {
  EXPECT_EQ(encode(binaryFixedLengthEncoding<std::uint16_t>, {258}), (Bytes{0x01, 0x02}));
  EXPECT_EQ(encode(binaryFixedLengthEncoding<std::uint32_t>, {258}), (Bytes{0x00, 0x00, 0x01, 0x02}));
  EXPECT_EQ(encode(binaryFixedLengthEncoding<std::uint64_t>, {(1ULL << 32) + 258}),
            (Bytes{0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x02}));
  EXPECT_EQ(encode(binaryFixedLengthEncoding<std::uint8_t>, {171}), (Bytes{0xAB}));
  EXPECT_EQ(encode(binaryBin<int>, Bin<int>{5}), (Bytes{0x00, 0x00, 0x00, 0x05}));
  EXPECT_EQ(encode(binaryBin<int>, Bin<int>{-1}), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(decodeAll(binaryBin<int>, {0xFF, 0xFF, 0xFF, 0xFF}).offset, -1);
  EXPECT_EQ(decodeAll(binaryBin<int>, {0x80, 0x00, 0x00, 0x00}).offset, std::numeric_limits<Int>::min());

  BinHandle h = handleOver({1, 2, 3, 4});
  (void)getByte(h);
  expectEndOfInput([&] { (void)binaryFixedLengthEncoding<std::uint32_t>.get(h); });
  EXPECT_EQ(h.cursor(), 1);
}

TEST(FixedLength, WritesGrowOnceAndPutReturnsTheStart) {
  BinHandle h = openBinMem(8);
  seekBin(h, 5);
  binaryFixedLengthEncoding<std::uint32_t>.put_(h, {0x01020304});
  EXPECT_EQ(h.capacity(), 16);
  EXPECT_EQ(std::vector<Byte>(h.data() + 5, h.data() + 9), (Bytes{1, 2, 3, 4}));
  seekBin(h, 7);
  EXPECT_EQ(binaryFixedLengthEncoding<std::uint64_t>.put(h, {1}).offset, 7);
  EXPECT_EQ(h.cursor(), 15);
}

TEST(FixedLength, TextFormsAndOrder) {
  using W16 = FixedLengthEncoding<std::uint16_t>;
  EXPECT_EQ(show(W16{5}), "FixedLengthEncoding {unFixedLength = 5}");
  EXPECT_EQ(showsPrec(11, W16{5}), "(FixedLengthEncoding {unFixedLength = 5})");
  EXPECT_EQ(showsPrec(10, W16{5}), "FixedLengthEncoding {unFixedLength = 5}");
  EXPECT_EQ(showList(std::vector<W16>{{1}, {2}}),
            "[FixedLengthEncoding {unFixedLength = 1},FixedLengthEncoding {unFixedLength = 2}]");
  EXPECT_EQ(show(Bin<int>{5}), "BinPtr 5");
  EXPECT_EQ(show(Bin<int>{-5}), "BinPtr (-5)");
  EXPECT_EQ(showsPrec(11, Bin<int>{5}), "(BinPtr 5)");
  EXPECT_EQ(showList(std::vector<Bin<int>>{Bin<int>{1}, Bin<int>{-2}}), "[BinPtr 1,BinPtr (-2)]");
  EXPECT_LT(W16{1}, W16{2});
  EXPECT_EQ(std::max(W16{1}, W16{2}), W16{2});
  EXPECT_LT(Bin<int>{-1}, Bin<int>{0});
}

// Every record, random values, written back to back on a handle of capacity 1 and read back.
TEST(Records, RoundTripRandomValues) {
  std::mt19937_64 random(7);
  auto bits = [&random](int width) { return random() >> (64 - (static_cast<int>(random() % width) + 1)); };
  BinHandle h = openBinMem(1);
  struct Written {
    std::uint8_t w8;
    std::uint16_t w16;
    std::uint32_t w32;
    std::uint64_t w64;
    std::int8_t i8;
    std::int16_t i16;
    std::int32_t i32;
    std::int64_t i64;
    Int i;
    char32_t c;
    Fingerprint f;
    FixedLengthEncoding<std::uint8_t> f8;
    FixedLengthEncoding<std::uint16_t> f16;
    FixedLengthEncoding<std::uint32_t> f32;
    FixedLengthEncoding<std::uint64_t> f64;
    Bin<int> p;
  };
  std::vector<Written> all;
  for (int n = 0; n < 500; ++n) {
    Written w{static_cast<std::uint8_t>(bits(8)),
              static_cast<std::uint16_t>(bits(16)),
              static_cast<std::uint32_t>(bits(32)),
              bits(64),
              static_cast<std::int8_t>(bits(8)),
              static_cast<std::int16_t>(bits(16)),
              static_cast<std::int32_t>(bits(32)),
              static_cast<std::int64_t>(bits(64)),
              static_cast<Int>(bits(32)),
              static_cast<char32_t>(random() % 0x110000),
              Fingerprint{bits(64), bits(64)},
              {static_cast<std::uint8_t>(bits(8))},
              {static_cast<std::uint16_t>(bits(16))},
              {static_cast<std::uint32_t>(bits(32))},
              {bits(64)},
              Bin<int>{static_cast<Int>(bits(32))}};
    binaryWord8.put_(h, w.w8);
    binaryWord16.put_(h, w.w16);
    binaryWord32.put_(h, w.w32);
    binaryWord64.put_(h, w.w64);
    binaryInt8.put_(h, w.i8);
    binaryInt16.put_(h, w.i16);
    binaryInt32.put_(h, w.i32);
    binaryInt64.put_(h, w.i64);
    binaryInt.put_(h, w.i);
    binaryChar.put_(h, w.c);
    binaryFingerprint.put_(h, w.f);
    binaryFixedLengthEncoding<std::uint8_t>.put_(h, w.f8);
    binaryFixedLengthEncoding<std::uint16_t>.put_(h, w.f16);
    binaryFixedLengthEncoding<std::uint32_t>.put_(h, w.f32);
    binaryFixedLengthEncoding<std::uint64_t>.put_(h, w.f64);
    binaryBin<int>.put_(h, w.p);
    all.push_back(w);
  }
  const Int end = h.cursor();
  seekBin(h, 0);
  for (const auto& w : all) {
    EXPECT_EQ(binaryWord8.get(h), w.w8);
    EXPECT_EQ(binaryWord16.get(h), w.w16);
    EXPECT_EQ(binaryWord32.get(h), w.w32);
    EXPECT_EQ(binaryWord64.get(h), w.w64);
    EXPECT_EQ(binaryInt8.get(h), w.i8);
    EXPECT_EQ(binaryInt16.get(h), w.i16);
    EXPECT_EQ(binaryInt32.get(h), w.i32);
    EXPECT_EQ(binaryInt64.get(h), w.i64);
    EXPECT_EQ(binaryInt.get(h), w.i);
    EXPECT_EQ(binaryChar.get(h), w.c);
    EXPECT_EQ(binaryFingerprint.get(h), w.f);
    EXPECT_EQ(binaryFixedLengthEncoding<std::uint8_t>.get(h), w.f8);
    EXPECT_EQ(binaryFixedLengthEncoding<std::uint16_t>.get(h), w.f16);
    EXPECT_EQ(binaryFixedLengthEncoding<std::uint32_t>.get(h), w.f32);
    EXPECT_EQ(binaryFixedLengthEncoding<std::uint64_t>.get(h), w.f64);
    EXPECT_EQ(binaryBin<int>.get(h), w.p);
  }
  EXPECT_EQ(h.cursor(), end);
}

} // namespace
