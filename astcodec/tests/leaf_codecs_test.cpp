// The character writer and the byte-list writer of literal fields: the framework's, through the
// engine's field codec.
#include <gtest/gtest.h>

#include "astcodec/core/engine.h"
#include "platform/testing/test_kit.h"

namespace {

using namespace platform::testing;
using platform::bytes::BufferRequest;
using platform::bytes::runScheduled;

// Goes through the engine's FieldCodec instead of calling the framework's codec, so the tests
// below cover the path that fields take.
void writeChar(BufferWriter& w, char32_t c) { astcodec::core::FieldCodec<char32_t>::write(w, c); }
void writeByteList(BufferWriter& w, const std::vector<std::uint8_t>& bytes) {
  astcodec::core::FieldCodec<std::vector<std::uint8_t>>::write(w, bytes);
}

// The cases straddle 0x80, 0x800 and 0x10000, where the encoding grows by a byte. 0x20AC splits
// into the bits 0010, 000010 and 101100, which under the prefixes E0, 80 and 80 give E2 82 AC.
// Surrogates keep their three-byte form.
TEST(CharCodec, Utf8ByTheThreeThresholds) {
  const std::pair<char32_t, const char*> cases[] = {
      {U'A', "41"},
      {0x00, "00"},
      {0x7F, "7F"},
      {0x80, "C2 80"},
      {0x7FF, "DF BF"},
      {0x800, "E0 A0 80"},
      {0xFFFF, "EF BF BF"},
      {0x10000, "F0 90 80 80"},
      {0x10FFFF, "F4 8F BF BF"},
      {0xD800, "ED A0 80"},
      {0xDFFF, "ED BF BF"},
      {0x20AC, "E2 82 AC"},
  };
  for (const auto& [c, bytes] : cases) {
    const auto out = written([ch = c](BufferWriter& w) { writeChar(w, ch); });
    EXPECT_EQ(hex(out), hex(bytesOf(bytes))) << static_cast<std::uint32_t>(c);
    // The framework's reader takes every form back, surrogates included.
    platform::stream::Reader reader(whole(out));
    EXPECT_EQ(platform::stream::Codec<char32_t>::read(reader), c);
  }
}

TEST(CharCodec, AsksForFourBytesWhateverItsLength) {
  // Three free bytes would hold the single byte of 'A', yet the writer asks for four before
  // writing anything, hence the request {4, 0}.
  auto run = runScheduled({3, 8}, [](BufferWriter& w) { writeChar(w, U'A'); });
  EXPECT_EQ(run.requests, (std::vector<BufferRequest>{{4, 0}}));
  EXPECT_EQ(hex(run.bytes), "41");
  // Exactly four free bytes are enough even for the longest form, so no request is made.
  run = runScheduled({4}, [](BufferWriter& w) { writeChar(w, 0x10FFFF); });
  EXPECT_TRUE(run.requests.empty());
}

TEST(CharCodec, AboveTheLastCodePointHasNoEncoding) {
  EXPECT_THROW(written([](BufferWriter& w) { writeChar(w, 0x110000); }), std::invalid_argument);
}

TEST(ByteListCodec, CountThenBytesWithOneByteRequests) {
  const std::vector<std::uint8_t> bytes{0x01, 0xFF};
  EXPECT_EQ(hex(written([&](BufferWriter& w) { writeByteList(w, bytes); })),
            hex(bytesOf("00 00 00 00 00 00 00 02 01 FF")));
  EXPECT_EQ(hex(written([](BufferWriter& w) { writeByteList(w, {}); })), hex(bytesOf("00 00 00 00 00 00 00 00")));
  // The eight-byte count is not split across buffers: with seven bytes free, the writer requests
  // eight at offset 0, and the second buffer then takes all ten bytes.
  auto run = runScheduled({7, 64}, [&](BufferWriter& w) { writeByteList(w, bytes); });
  EXPECT_EQ(run.requests, (std::vector<BufferRequest>{{8, 0}}));
  // The count fills the first buffer exactly. Each element then asks for one byte, after 8 and
  // then 9 bytes written in total.
  run = runScheduled({8, 1}, [&](BufferWriter& w) { writeByteList(w, bytes); });
  EXPECT_EQ(run.requests, (std::vector<BufferRequest>{{1, 8}, {1, 9}}));
  EXPECT_EQ(hex(run.bytes), hex(bytesOf("00 00 00 00 00 00 00 02 01 FF")));
}

} // namespace
