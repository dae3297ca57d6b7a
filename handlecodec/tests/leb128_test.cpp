#include "handlecodec/leb128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

#include "handlecodec/tests/support.h"

namespace {

using namespace handlecodec;
using namespace handlecodec::testing;

template <class T> Bytes unsignedBytes(T v) {
  return bytesWritten([v](BinHandle& h) { putULEB128<T>(h, v); });
}
template <class T> Bytes signedBytes(T v) {
  return bytesWritten([v](BinHandle& h) { putSLEB128<T>(h, v); });
}
// Reads one value, over exactly its bytes, again with bytes after them (which lets the reader
// decode at once), and after 9 zero bytes (so that it ends at the capacity with a word's worth of
// other bytes before it); checks all agree and consume exactly the value's bytes.
template <class T, bool Signed> T readAll(const Bytes& bytes) {
  auto readOver = [&bytes](std::size_t lead, std::size_t padding) {
    Bytes padded(lead, 0x00);
    padded.insert(padded.end(), bytes.begin(), bytes.end());
    padded.insert(padded.end(), padding, 0xFF);
    BinHandle h = handleOver(padded);
    seekBin(h, static_cast<Int>(lead));
    const T v = Signed ? getSLEB128<T>(h) : getULEB128<T>(h);
    EXPECT_EQ(h.cursor(), static_cast<Int>(lead + bytes.size()));
    return v;
  };
  const T exact = readOver(0, 0);
  EXPECT_EQ(readOver(0, 16), exact);
  EXPECT_EQ(readOver(9, 0), exact);
  return exact;
}

TEST(Leb128, UnsignedWriter) {
  const Bytes nineFF01 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
  for (std::uint64_t v : {0ULL, 127ULL, 128ULL, 300ULL}) {
    const Bytes expected = v == 0     ? Bytes{0x00}
                           : v == 127 ? Bytes{0x7F}
                           : v == 128 ? Bytes{0x80, 0x01}
                                      : Bytes{0xAC, 0x02};
    EXPECT_EQ(unsignedBytes<std::uint16_t>(static_cast<std::uint16_t>(v)), expected);
    EXPECT_EQ(unsignedBytes<std::uint32_t>(static_cast<std::uint32_t>(v)), expected);
    EXPECT_EQ(unsignedBytes<std::uint64_t>(v), expected);
    EXPECT_EQ(unsignedBytes<std::int16_t>(static_cast<std::int16_t>(v)), expected);
    EXPECT_EQ(unsignedBytes<std::int32_t>(static_cast<std::int32_t>(v)), expected);
    EXPECT_EQ(unsignedBytes<std::int64_t>(static_cast<std::int64_t>(v)), expected);
  }
  EXPECT_EQ(unsignedBytes<std::uint16_t>(65535), (Bytes{0xFF, 0xFF, 0x03}));
  EXPECT_EQ(unsignedBytes<Word>(4294967295U), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
  EXPECT_EQ(unsignedBytes<std::uint64_t>(std::numeric_limits<std::uint64_t>::max()), nineFF01);
}

TEST(Leb128, SignedWriter) {
  struct Case {
    std::int64_t value;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {0, {0x00}},  {63, {0x3F}},  {64, {0xC0, 0x00}},  {127, {0xFF, 0x00}},  {128, {0x80, 0x01}},
      {-1, {0x7F}}, {-64, {0x40}}, {-65, {0xBF, 0x7F}}, {-128, {0x80, 0x7F}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(signedBytes<std::int16_t>(static_cast<std::int16_t>(c.value)), c.bytes) << c.value;
    EXPECT_EQ(signedBytes<std::int32_t>(static_cast<std::int32_t>(c.value)), c.bytes) << c.value;
    EXPECT_EQ(signedBytes<std::int64_t>(c.value), c.bytes) << c.value;
  }
  EXPECT_EQ(signedBytes<Word>(64), (Bytes{0xC0, 0x00}));
  EXPECT_EQ(signedBytes<std::uint16_t>(64), (Bytes{0xC0, 0x00}));
  EXPECT_EQ(signedBytes<std::int16_t>(std::numeric_limits<std::int16_t>::min()), (Bytes{0x80, 0x80, 0x7E}));
  EXPECT_EQ(signedBytes<std::int32_t>(std::numeric_limits<std::int32_t>::min()), (Bytes{0x80, 0x80, 0x80, 0x80, 0x78}));
  EXPECT_EQ(signedBytes<std::int64_t>(std::numeric_limits<std::int64_t>::min()),
            (Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F}));
  EXPECT_EQ(signedBytes<std::int64_t>(std::numeric_limits<std::int64_t>::max()),
            (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
  // Unsigned types through the signed writer are non-negative numbers.
  EXPECT_EQ(signedBytes<Word>(4294967295U), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
  EXPECT_EQ(signedBytes<std::uint64_t>(std::numeric_limits<std::uint64_t>::max()),
            (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
}

TEST(Leb128, Readers) {
  EXPECT_EQ((readAll<Int, true>({0x7F})), -1);
  EXPECT_EQ((readAll<Word, true>({0x7F})), 4294967295U);
  EXPECT_EQ((readAll<std::int64_t, true>({0xC0, 0x00})), 64);
  EXPECT_EQ((readAll<std::int16_t, true>({0x40})), -64);
  // The third group's shift is 21, not below 16: no sign extension, bits above 15 dropped.
  EXPECT_EQ((readAll<std::int16_t, true>({0x80, 0x80, 0x7E})), -32768);
  EXPECT_EQ((readAll<std::int32_t, true>({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})), -1);
  EXPECT_EQ((readAll<std::int16_t, false>({0xFF, 0xFF, 0x03})), -1);
  EXPECT_EQ((readAll<std::uint16_t, false>({0xFF, 0xFF, 0x03})), 65535);
  EXPECT_EQ((readAll<std::uint64_t, false>({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})),
            std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ((readAll<std::int64_t, true>({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F})),
            std::numeric_limits<std::int64_t>::min());
}

TEST(Leb128, ReadersAcceptNonMinimalEncodingsOfAnyLength) {
  EXPECT_EQ((readAll<Word, false>({0x80, 0x00})), 0U);
  EXPECT_EQ((readAll<Int, true>({0x80, 0x00})), 0);
  EXPECT_EQ((readAll<Int, true>({0xFF, 0x7F})), -1);
  // Longer than any value needs: the groups past the arithmetic width are dropped (no undefined
  // shift), the value is what the groups below it carry.
  for (int padding : {9, 12, 40}) {
    Bytes bytes = {0x81};
    for (int i = 0; i < padding; ++i) bytes.push_back(0xFF);
    bytes.push_back(0x7F);
    EXPECT_EQ((readAll<std::uint16_t, false>(bytes)), 0xFF81);
    EXPECT_EQ((readAll<std::uint32_t, false>(bytes)), 0xFFFFFF81U);
    EXPECT_EQ((readAll<std::uint64_t, false>(bytes)), 0xFFFFFFFFFFFFFF81ULL);
    EXPECT_EQ((readAll<std::int32_t, true>(bytes)), static_cast<std::int32_t>(0xFFFFFF81U));
    EXPECT_EQ((readAll<std::int64_t, true>(bytes)), static_cast<std::int64_t>(0xFFFFFFFFFFFFFF81ULL));
  }
}

TEST(Leb128, ValueCutByTheCapacityLeavesTheCursorThere) {
  for (std::size_t lead : {0U, 3U, 20U}) {
    Bytes bytes(lead, 0x00);
    bytes.push_back(0x80);
    bytes.push_back(0x80);
    BinHandle h = handleOver(bytes);
    seekBin(h, static_cast<Int>(lead));
    expectEndOfInput([&] { (void)getULEB128<std::uint64_t>(h); });
    EXPECT_EQ(h.cursor(), h.capacity());
    seekBin(h, static_cast<Int>(lead));
    expectEndOfInput([&] { (void)getSLEB128<std::int16_t>(h); });
    EXPECT_EQ(h.cursor(), h.capacity());
  }
}

TEST(Leb128, WritersGrowByteByByteNearTheCapacity) {
  // A 3-byte value at cursor = capacity - 1: the second byte grows 8 -> 16.
  BinHandle h = openBinMem(8);
  seekBin(h, 7);
  putULEB128<std::uint32_t>(h, 1u << 14);
  EXPECT_EQ(h.capacity(), 16);
  EXPECT_EQ(h.cursor(), 10);
  // A 10-byte value at the capacity of 1 grows exactly as ten single-byte writes: 1 -> 2 -> 4 -> 8 -> 16.
  BinHandle small = openBinMem(1);
  putByte(small, 0);
  putSLEB128<std::int64_t>(small, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(small.capacity(), 16);
  EXPECT_EQ(small.cursor(), 11);
}

// The same value at plenty of room, at just enough room and at the capacity gives the same bytes,
// and never changes the bytes after it.
template <class T> void samePathsKeepFollowingBytes(std::mt19937_64& random) {
  for (int n = 0; n < 3000; ++n) {
    const int bits = static_cast<int>(random() % (sizeof(T) * 8)) + 1;
    const auto v = static_cast<T>(random() >> (64 - bits));
    for (bool isSigned : {false, true}) {
      auto put = [&](BinHandle& h) { isSigned ? putSLEB128<T>(h, v) : putULEB128<T>(h, v); };
      std::vector<Bytes> results;
      for (Int room : {64, static_cast<Int>(leb128_detail::maxBytes<T>), 1}) {
        BinHandle h = openBinMem(64);
        std::memset(h.writableData(), 0xEE, 64);
        seekBin(h, 64 - room);
        put(h);
        const Int length = h.cursor() - (64 - room);
        results.emplace_back(h.data() + 64 - room, h.data() + h.cursor());
        if (room == 64) {
          for (Int i = length; i < 64; ++i) ASSERT_EQ(h.data()[i], 0xEE) << "byte " << i << " after " << length;
        }
        seekBin(h, 64 - room);
        EXPECT_EQ(isSigned ? getSLEB128<T>(h) : getULEB128<T>(h), v);
      }
      EXPECT_EQ(results[0], results[1]);
      EXPECT_EQ(results[0], results[2]);
    }
  }
}

TEST(Leb128, EveryWritePathGivesTheSameBytes) {
  std::mt19937_64 random(3);
  samePathsKeepFollowingBytes<std::uint16_t>(random);
  samePathsKeepFollowingBytes<std::uint32_t>(random);
  samePathsKeepFollowingBytes<std::uint64_t>(random);
  samePathsKeepFollowingBytes<std::int16_t>(random);
  samePathsKeepFollowingBytes<std::int32_t>(random);
  samePathsKeepFollowingBytes<std::int64_t>(random);
}

// A stand-in for an integer of no fixed width: only the operations the generic writer uses.
class Unbounded {
public:
  Unbounded(std::int64_t v) : v_(v) {} // NOLINT: converts like an integer literal
  friend Unbounded operator>>(const Unbounded& a, std::size_t bits) { return Unbounded(a.v_ >> bits); }
  friend Unbounded operator&(const Unbounded& a, const Unbounded& b) { return Unbounded(a.v_ & b.v_); }
  friend bool operator==(const Unbounded&, const Unbounded&) = default;
  template <class T> T lowBits() const noexcept { return static_cast<T>(v_); }

private:
  std::int64_t v_;
};
static_assert(UnboundedInteger<Unbounded>);
static_assert(!UnboundedInteger<std::int64_t>);

TEST(Leb128, GenericSignedWriterGivesTheMachineBytes) {
  std::mt19937_64 random(11);
  for (int n = 0; n < 2000; ++n) {
    const auto v = static_cast<std::int64_t>(random()) >> (random() % 64);
    EXPECT_EQ(bytesWritten([v](BinHandle& h) { putSLEB128(h, Unbounded(v)); }), signedBytes<std::int64_t>(v)) << v;
  }
  EXPECT_EQ(bytesWritten([](BinHandle& h) { putSLEB128(h, Unbounded(-65)); }), (Bytes{0xBF, 0x7F}));
}

template <class T> void roundTrip(std::mt19937_64& random) {
  BinHandle h = openBinMem(1);
  std::vector<T> values;
  for (int i = 0; i < 2000; ++i) {
    const int bits = static_cast<int>(random() % (sizeof(T) * 8)) + 1;
    auto v = static_cast<T>(random() >> (64 - bits));
    values.push_back(v);
    putSLEB128<T>(h, v);
    putULEB128<T>(h, v);
  }
  seekBin(h, 0);
  for (T v : values) {
    EXPECT_EQ(getSLEB128<T>(h), v);
    EXPECT_EQ(getULEB128<T>(h), v); // negative values too: written as their bit pattern
  }
}

TEST(Leb128, RoundTripsEveryWidthAndNegativeValuesThroughTheUnsignedWriter) {
  std::mt19937_64 random(42);
  roundTrip<std::uint16_t>(random);
  roundTrip<std::uint32_t>(random);
  roundTrip<std::uint64_t>(random);
  roundTrip<std::int16_t>(random);
  roundTrip<std::int32_t>(random);
  roundTrip<std::int64_t>(random);
  EXPECT_EQ(unsignedBytes<std::int32_t>(-1), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
}

} // namespace

namespace {

using namespace handlecodec;

// The wide store skips reading back the bytes after a value only where nothing was written yet:
// a value written again over earlier bytes keeps those after it.
TEST(Leb128HighWater, RewritingOverEarlierBytesKeepsTheBytesAfterTheValue) {
  BinHandle h = openBinMem(64);
  const std::vector<Byte> filler(20, 0xEE);
  std::memcpy(h.writeBytes(filler.size()), filler.data(), filler.size());
  EXPECT_EQ(h.written(), 20);
  seekBin(h, 2);
  putSLEB128<std::int64_t>(h, 300); // AC 02
  EXPECT_EQ(std::vector<Byte>(h.data(), h.data() + 12),
            (std::vector<Byte>{0xEE, 0xEE, 0xAC, 0x02, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
  // Past the mark the bytes are still zero, and stay so after a short value.
  seekBin(h, 30);
  putULEB128<std::uint32_t>(h, 5);
  EXPECT_EQ(h.written(), 31);
  EXPECT_EQ(std::vector<Byte>(h.data() + 29, h.data() + 40), (std::vector<Byte>{0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // A list of integers written with the cursor kept local moves the mark with it.
  seekBin(h, 40);
  binaryList<binaryInt>.put_(h, {1, -1, 64});
  EXPECT_EQ(h.cursor(), 45);
  EXPECT_EQ(h.written(), 45);
  EXPECT_EQ(std::vector<Byte>(h.data() + 40, h.data() + 46), (std::vector<Byte>{0x03, 0x01, 0x7F, 0xC0, 0x00, 0}));
}

// Bytes stored through a buffer the handle handed out are not written through the handle, yet a
// later value must keep them.
TEST(Leb128HighWater, BytesStoredThroughAHandedOutBufferAreKept) {
  struct Way {
    const char* name;
    void (*store)(BinHandle&); // stores 0xAA at offset 5, not through the handle
  };
  const Way ways[] = {
      {"writableData", [](BinHandle& h) { h.writableData()[5] = 0xAA; }},
      {"handleData", [](BinHandle& h) { handleData(h).buffer[5] = 0xAA; }},
      {"withBinBuffer",
       [](BinHandle& h) {
         seekBin(h, 8);
         BinHandle alias =
             withBinBuffer(h, [](const platform::bytes::ByteString& b) { return unsafeUnpackBinBuffer(b); });
         seekBin(alias, 5);
         putByte(alias, 0xAA);
         seekBin(h, 0);
       }},
  };
  for (const Way& way : ways) {
    BinHandle one = openBinMem(64);
    way.store(one);
    putULEB128<std::uint32_t>(one, 1);
    EXPECT_EQ(Bytes(one.data(), one.data() + 8), (Bytes{1, 0, 0, 0, 0, 0xAA, 0, 0})) << way.name;
    BinHandle list = openBinMem(64);
    way.store(list);
    binaryList<binaryInt>.put_(list, {1, -1});
    EXPECT_EQ(Bytes(list.data(), list.data() + 8), (Bytes{2, 1, 0x7F, 0, 0, 0xAA, 0, 0})) << way.name;
  }
}

// The buffer a handle shares with whoever holds it, and its first byte, are read-only: bytes are
// stored only through the ways above, which count them, and holding the buffer counts nothing.
TEST(Leb128HighWater, TheSharedBufferIsReadOnly) {
  BinHandle h = openBinMem(64);
  static_assert(std::is_same_v<decltype(h.buffer()[3]), const Byte&>);
  static_assert(std::is_same_v<decltype(h.data()), const Byte*>);
  const ConstBinBuffer held = h.buffer();
  EXPECT_EQ(held.get(), h.data());
  EXPECT_EQ(h.written(), 0);
  putULEB128<std::uint32_t>(h, 5);
  EXPECT_EQ(Bytes(held.get(), held.get() + 4), (Bytes{5, 0, 0, 0}));
}

} // namespace
