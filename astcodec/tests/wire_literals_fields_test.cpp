// The literals' field forms on their own: integers in both forms, fractions (a zero denominator
// included, alone and inside a literal), characters and byte lists, through the engine's field codecs.
#include "astcodec/astcodec.h"
#include "astcodec/core/engine.h"
#include "astcodec/core/irregular.h"

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include <gtest/gtest.h>

#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace {

using namespace platform::testing;
using astcodec::binaryLit;
using platform::bignum::Integer;
using platform::bignum::Rational;
using platform::bytes::BufferRequest;
using platform::bytes::runScheduled;
using platform::syntax::Lit;

// Gives the engine's two free functions the static write and read pair that binaryOf takes, so an
// integer can be run as a whole record with no tag byte before it. Offsets in these tests
// therefore count from the form byte.
struct IntegerField {
  static void write(BufferWriter& w, const Integer& v) { astcodec::core::writeInteger(w, v); }
  static Integer read(platform::stream::Reader& r) { return astcodec::core::readInteger(r); }
};
// A fraction is two integer fields back to back, numerator first, each choosing its own short or
// long form.
struct FractionField {
  static void write(BufferWriter& w, const Rational& v) { astcodec::core::writeFraction(w, v); }
  static Rational read(platform::stream::Reader& r) { return astcodec::core::readFraction(r); }
};
constexpr auto integerRecord = platform::stream::binaryOf<Integer, IntegerField>();
constexpr auto fractionRecord = platform::stream::binaryOf<Rational, FractionField>();

Integer big(std::string_view text) { return Integer::fromString(text); }

// On a failed decode this records a non-fatal failure and returns a default T, so the caller's own
// comparison still runs and may report a second failure. It looks at the value alone: input left
// over after the value goes unnoticed, and tests that care check the remaining bytes themselves.
template <class T> T decodeOk(const platform::stream::Binary<T>& record, const LazyByteString& input) {
  auto result = platform::stream::runGetOrFail(record, input);
  if (const auto ok = decoded(result); !ok) {
    ADD_FAILURE() << "decode failed: " << ok.message();
    return T{};
  }
  return doneOf(result).value;
}

struct IntegerCase {
  const char* value;
  const char* bytes;
};

TEST(IntegerCodec, EncodingsAndBackUnderEveryChunking) {
  // The pairs 2147483647 and 2147483648, and -2147483648 and -2147483649, stand on either side of
  // the switch from short to long form. The short value is big-endian two's complement, while the
  // long form holds a sign byte, a big-endian count and a little-endian magnitude: -2147483649 has
  // magnitude 80000001 in hex, written as 01 00 00 80 after sign FF.
  const IntegerCase cases[] = {
      {"0", "00 00 00 00 00"},
      {"1", "00 00 00 00 01"},
      {"-1", "00 FF FF FF FF"},
      {"2147483647", "00 7F FF FF FF"},
      {"-2147483648", "00 80 00 00 00"},
      {"2147483648", "01 01 00 00 00 00 00 00 00 04 00 00 00 80"},
      {"-2147483649", "01 FF 00 00 00 00 00 00 00 04 01 00 00 80"},
      {"4294967296", "01 01 00 00 00 00 00 00 00 05 00 00 00 00 01"},
      {"1000000000000", "01 01 00 00 00 00 00 00 00 05 00 10 A5 D4 E8"},
      {"-18446744073709551616", "01 FF 00 00 00 00 00 00 00 09 00 00 00 00 00 00 00 00 01"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(pinsBytes(integerRecord, big(c.value), c.bytes)) << c.value;
  }
}

// Only reading is checked here, because writing these values back gives other bytes: 5 is written
// as 00 00 00 00 05, not in any of the forms listed.
TEST(IntegerCodec, ReaderAcceptsFormsTheWriterNeverProduces) {
  const IntegerCase cases[] = {
      {"5", "01 01 00 00 00 00 00 00 00 01 05"},    // long form of a small value
      {"-5", "02 FF 00 00 00 00 00 00 00 01 05"},   // any non-zero form byte
      {"-5", "01 00 00 00 00 00 00 00 00 01 05"},   // any sign byte but 01 is negative
      {"0", "01 01 00 00 00 00 00 00 00 00"},       // empty magnitude
      {"5", "01 01 00 00 00 00 00 00 00 02 05 00"}, // trailing zero byte
  };
  for (const auto& c : cases) EXPECT_EQ(decodeOk(integerRecord, whole(bytesOf(c.bytes))), big(c.value)) << c.bytes;
}

// The buffers are the sizes handed to the writer in turn. A request is the number of bytes asked
// for, then the number already written when it was made.
struct RequestCase {
  const char* value;
  std::vector<std::size_t> buffers;
  std::vector<BufferRequest> requests;
};

TEST(IntegerCodec, BufferRequests) {
  // In the last row the header fills the first buffer exactly, so each of the four magnitude bytes
  // has to ask for one byte, at 10, 11, 12 and 13.
  const RequestCase cases[] = {
      {"7", {4, 64}, {{5, 0}}},            // short form needs 5
      {"7", {5}, {}},                      // exactly 5 free
      {"2147483648", {9, 64}, {{10, 0}}},  // long header needs 10, nothing written
      {"2147483648", {12, 64}, {{1, 12}}}, // header and 2 magnitude bytes, then 1 more
      {"2147483648", {10, 1, 1, 1, 1}, {{1, 10}, {1, 11}, {1, 12}, {1, 13}}},
  };
  for (const auto& c : cases) {
    const auto run = runScheduled(c.buffers, [&](BufferWriter& w) { astcodec::core::writeInteger(w, big(c.value)); });
    EXPECT_EQ(run.requests, c.requests) << c.value;
    // The same value written into one roomy buffer is the reference, so a byte lost or doubled at
    // a buffer break shows up here even when the requests match.
    EXPECT_EQ(run.bytes,
              runScheduled({64}, [&](BufferWriter& w) { astcodec::core::writeInteger(w, big(c.value)); }).bytes);
  }
}

// The long header asks for its 10 bytes at once also when the buffer has no free byte or one, writing nothing before
// the request; a short value written first may leave exactly that room.
TEST(IntegerCodec, LongHeaderWithNoneOrOneByteFreeAsksForTen) {
  struct Case {
    std::vector<const char*> values;
    std::vector<std::size_t> buffers;
    std::vector<BufferRequest> requests;
    const char* bytes;
  };
  const char* const twoTo31 = "01 01 0000000000000004 00000080";
  // The leading 7 takes 5 bytes, which leaves none free in a buffer of 5 and one free in a buffer
  // of 6. Both rows expect the request at position 5: the single spare byte must stay unused, or
  // the form byte would be written ahead of the request.
  const Case cases[] = {
      {{"2147483648"}, {0, 64}, {{10, 0}}, twoTo31},
      {{"2147483648"}, {1, 64}, {{10, 0}}, twoTo31},
      {{"-2147483649"}, {1, 64}, {{10, 0}}, "01 FF 0000000000000004 01000080"},
      {{"7", "2147483648"}, {5, 64}, {{10, 5}}, "00 00000007 01 01 0000000000000004 00000080"},
      {{"7", "2147483648"}, {6, 64}, {{10, 5}}, "00 00000007 01 01 0000000000000004 00000080"},
  };
  for (const auto& c : cases) {
    // All values of a row go through one writer, so the long integer starts wherever the short one
    // ended.
    const auto run = runScheduled(c.buffers, [&](BufferWriter& w) {
      for (const char* value : c.values) astcodec::core::writeInteger(w, big(value));
    });
    EXPECT_EQ(run.requests, c.requests) << c.values.back() << " in buffers of " << c.buffers.front();
    EXPECT_EQ(hex(run.bytes), hex(bytesOf(c.bytes))) << c.values.back() << " in buffers of " << c.buffers.front();
  }
}

TEST(IntegerCodec, InputEndingInsideAnInlineFieldIsNotEnoughBytes) {
  struct Case {
    std::vector<std::vector<Byte>> chunks;
    const char* remaining;
    std::int64_t offset;
  };
  // The offset is the start of the field that could not be completed, and the remaining input goes
  // back to that same point. In the third row the form byte is consumed, so the offset is 1, and
  // the two value bytes already gathered from the next chunk are handed back.
  const Case cases[] = {
      {{}, "", 0},                          // no form byte at all
      {{{}}, "", 0},                        // an empty chunk, then the end
      {{{0x00}, {0x00, 0x00}}, "00 00", 1}, // ends inside the 4-byte value
      {{{0x00, 0x00}, {0x00, 0x00}}, "00 00 00", 1},
      {{{0x01}}, "", 1}, // ends before the sign byte
  };
  for (const auto& c : cases) {
    auto result = platform::stream::runGetOrFail(integerRecord, chunked(c.chunks));
    ASSERT_FALSE(decoded(result));
    const auto& error = failureOf(result);
    EXPECT_EQ(error.message, "not enough bytes");
    EXPECT_EQ(hex(error.remaining), hex(bytesOf(c.remaining)));
    EXPECT_EQ(error.offset, c.offset);
  }
}

TEST(IntegerCodec, InputEndingInsideTheCountOrMagnitudeIsTheFrameworksFailure) {
  // The first input has three of the count's eight bytes; the second announces two magnitude bytes
  // and holds one. The message differs from that of the form, sign and 4-byte fields, so a change
  // in which reader handles a part shows here.
  for (const char* bytes : {"01 01 00 00 00", "01 01 00 00 00 00 00 00 00 02 05"}) {
    auto result = platform::stream::runGetOrFail(integerRecord, whole(bytesOf(bytes)));
    ASSERT_FALSE(decoded(result)) << bytes;
    EXPECT_EQ(failureOf(result).message, platform::stream::messages::endOfInput);
  }
}

TEST(IntegerCodec, ValuesSplitAcrossChunksLeaveTheRestAsInput) {
  // The four value bytes come from the second and fourth chunks with an empty one between them,
  // and the reader must take just 00 01 from the last. That makes 5 bytes consumed and leaves AB.
  auto result = platform::stream::runGetOrFail(integerRecord, chunked({{0x00}, {0x00, 0x00}, {}, {0x00, 0x01, 0xAB}}));
  ASSERT_TRUE(decoded(result));
  EXPECT_EQ(doneOf(result).value, Integer(1));
  EXPECT_EQ(doneOf(result).offset, 5);
  EXPECT_EQ(hex(doneOf(result).remaining), "ab");
  EXPECT_EQ(decodeOk(integerRecord, chunked({{0x01}, bytesOf("FF 00 00 00 00 00 00 00 01 07")})), Integer(-7));
}

TEST(FractionCodec, EncodingsAndReducedReading) {
  EXPECT_EQ(hex(written([](BufferWriter& w) { astcodec::core::writeFraction(w, Rational(1, 3)); })),
            hex(bytesOf("00 00 00 00 01 00 00 00 00 03")));
  EXPECT_EQ(hex(written([](BufferWriter& w) { astcodec::core::writeFraction(w, Rational(-5, 2)); })),
            hex(bytesOf("00 FF FF FF FB 00 00 00 00 02")));
  EXPECT_EQ(hex(written([](BufferWriter& w) { astcodec::core::writeFraction(w, Rational(0, 1)); })),
            hex(bytesOf("00 00 00 00 00 00 00 00 00 01")));
  // The inputs are 3/6 and 2/-4. The second also has a negative denominator, FFFFFFFC, and must
  // still equal -1/2.
  EXPECT_EQ(decodeOk(fractionRecord, whole(bytesOf("00 00 00 00 03 00 00 00 00 06"))), Rational(1, 2));
  EXPECT_EQ(decodeOk(fractionRecord, whole(bytesOf("00 00 00 00 02 00 FF FF FF FC"))), Rational(-1, 2));
}

TEST(FractionCodec, ZeroDenominatorDecodesAndEveryUseRaises) {
  // 388 and 0: decoding succeeds; the value is the quotient of a division by zero.
  const Rational read = decodeOk(fractionRecord, whole(bytesOf("00 00 00 01 84 00 00 00 00 00")));
  EXPECT_TRUE(read.isUndefined());
  EXPECT_EQ(read.toString(), "388 % 0"); // held as read, for printing only
  // The lambdas hold the value by reference and run only in the loop below. Comparison is listed
  // from both sides because either operand may be the one with the zero denominator.
  const std::pair<const char*, std::function<void()>> uses[] = {
      {"numerator", [&] { (void)read.numerator(); }},
      {"denominator", [&] { (void)read.denominator(); }},
      {"comparison", [&] { (void)(read == Rational(388, 0)); }},
      {"comparison from the right", [&] { (void)(Rational(1, 2) == read); }},
      {"toDouble", [&] { (void)read.toDouble(); }},
      {"reduced", [&] { (void)read.reduced(); }},
      {"writing", [&] { (void)written([&](BufferWriter& w) { astcodec::core::writeFraction(w, read); }); }},
  };
  for (const auto& [use, run] : uses) {
    // A plain try block is used because the message is checked as well as the type. ADD_FAILURE
    // does not throw, so a use that raises nothing is reported by name and the loop goes on.
    try {
      run();
      ADD_FAILURE() << use << ": expected the zero-denominator error";
    } catch (const std::domain_error& e) {
      EXPECT_STREQ(e.what(), "zero denominator") << use;
    }
  }
}

// A fraction read with a zero denominator is held as read: the read succeeds, and every use of the value fails (the
// fraction codec's own test lists the uses), writing it back among them.
TEST(LitWire, AZeroDenominatorIsNoDecodingFailure) {
  for (const char* bytes : {"03 00 00000001 00 00000000", "06 00 00000001 00 00000000", "07 00 00000000 00 00000000"}) {
    const auto result = platform::stream::runGetOrFail(binaryLit, whole(bytesOf(bytes)));
    ASSERT_TRUE(decoded(result)) << bytes;
    // One tag byte and two short integers of 5 bytes each make 11, so the whole literal was
    // consumed.
    EXPECT_EQ(doneOf(result).offset, 11) << bytes;
    const Lit& lit = doneOf(result).value;
    // The visitor must return one type for all alternatives, so those whose first field is no
    // Rational yield 1/1. Its denominator is not zero, so a literal decoded as the wrong
    // constructor fails the next check.
    const Rational fraction = std::visit(
        [](const auto& c) {
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(c.f0)>, Rational>) return c.f0;
          return Rational(1, 1);
        },
        lit.value);
    EXPECT_TRUE(fraction.hasZeroDenominator()) << bytes;
    EXPECT_THROW((void)fraction.toDouble(), std::domain_error) << bytes;
    EXPECT_THROW((void)platform::bytes::toLazyByteString(binaryLit.put(lit)), std::domain_error) << bytes;
  }
}

// Unlike a fraction that was decoded with a zero denominator, whose writing raises, this one is
// built directly from 1 and 0 and both parts are written unchanged.
TEST(FractionCodec, HeldZeroDenominatorIsWrittenAsHeld) {
  // A ratio built from its parts is written as it holds them, whatever they are.
  EXPECT_EQ(hex(written([](BufferWriter& w) { astcodec::core::writeFraction(w, Rational(1, 0)); })),
            hex(bytesOf("00 00 00 00 01 00 00 00 00 00")));
}

// The form byte is read and two of the four value bytes follow, so the error stands at offset 1,
// where the numerator's value begins.
TEST(FractionCodec, FailureInTheNumeratorStopsBeforeTheDenominator) {
  auto result = platform::stream::runGetOrFail(fractionRecord, whole(bytesOf("00 00 00")));
  EXPECT_TRUE(failedAt(result, 1, "not enough bytes"));
}

void writeChar(BufferWriter& w, char32_t c) { astcodec::core::FieldCodec<char32_t>::write(w, c); }
void writeByteList(BufferWriter& w, const std::vector<std::uint8_t>& bytes) {
  astcodec::core::FieldCodec<std::vector<std::uint8_t>>::write(w, bytes);
}

TEST(CharCodec, Utf8ByTheThreeThresholds) {
  // Rows sit on both sides of each change of length: 7F and 80, 7FF and 800, FFFF and 10000. For
  // 20AC the top four bits give E0 + 2 = E2, the middle six give 80 + 02 = 82 and the low six give
  // 80 + 2C = AC.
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
    // The init-capture copies the structured binding into an ordinary variable of the lambda.
    const auto out = written([ch = c](BufferWriter& w) { writeChar(w, ch); });
    EXPECT_EQ(hex(out), hex(bytesOf(bytes))) << static_cast<std::uint32_t>(c);
    // The framework's reader takes every form back, surrogates included.
    platform::stream::Reader reader(whole(out));
    EXPECT_EQ(platform::stream::Codec<char32_t>::read(reader), c);
  }
}

// 0x110000 is the first value past the last code point, and writing it must throw instead of
// producing bytes.
TEST(CharCodec, AboveTheLastCodePointHasNoEncoding) {
  EXPECT_THROW(written([](BufferWriter& w) { writeChar(w, 0x110000); }), std::invalid_argument);
}

TEST(ByteListCodec, CountThenBytesWithOneByteRequests) {
  const std::vector<std::uint8_t> bytes{0x01, 0xFF};
  EXPECT_EQ(hex(written([&](BufferWriter& w) { writeByteList(w, bytes); })),
            hex(bytesOf("00 00 00 00 00 00 00 02 01 FF")));
  EXPECT_EQ(hex(written([](BufferWriter& w) { writeByteList(w, {}); })), hex(bytesOf("00 00 00 00 00 00 00 00")));
  // The count needs its 8 bytes in one piece, so 7 free bytes lead to a request before anything is
  // written. With exactly 8 free the count fits, and the two list bytes then ask for one byte
  // each, at positions 8 and 9.
  auto run = runScheduled({7, 64}, [&](BufferWriter& w) { writeByteList(w, bytes); });
  EXPECT_EQ(run.requests, (std::vector<BufferRequest>{{8, 0}}));
  run = runScheduled({8, 1}, [&](BufferWriter& w) { writeByteList(w, bytes); });
  EXPECT_EQ(run.requests, (std::vector<BufferRequest>{{1, 8}, {1, 9}}));
  EXPECT_EQ(hex(run.bytes), hex(bytesOf("00 00 00 00 00 00 00 02 01 FF")));
}

} // namespace
