// The literals on the wire, byte for byte: every constructor of Lit and TyLit, integers in both
// forms, fractions, characters, byte lists, raw byte blocks and serialised values; what the
// readers accept and reject, and the buffer requests of the fields that write their own bytes.
// Then the literals inside expressions, patterns and types: the holder's tag, then exactly the
// literal's own bytes, read in place, with the failures and requests of the nested literal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "astcodec/tests/wire_literal_vectors.h"
#include "astcodec/tests/wire_small_fixtures.h"

namespace {

using namespace astcodec::testing;
using platform::bytes::ByteString;

Integer big(const char* decimal) { return Integer::fromString(decimal); }

TEST(LitWire, EveryConstructorAloneAndInLists) {
  EXPECT_TRUE(coversEveryTag(literalVectors(), 11));
  pinsRows(binaryLit, literalVectors());
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryLit.putList({Lit(Lit_8{{0x01, 0x02}})}))),
            hexOf("0000000000000001 08 0000000000000002 01 02"));
}

TEST(LitWire, IntegersInBothForms) {
  const std::pair<Integer, const char*> cases[] = {
      {Integer(0), "00 00000000"},
      {Integer(1), "00 00000001"},
      {Integer(-1), "00 FFFFFFFF"},
      {big("2147483647"), "00 7FFFFFFF"},
      {big("-2147483648"), "00 80000000"},
      {big("2147483648"), "01 01 0000000000000004 00000080"},
      {big("-2147483649"), "01 FF 0000000000000004 01000080"},
      {big("4294967296"), "01 01 0000000000000005 0000000001"},
      {big("1000000000000"), "01 01 0000000000000005 0010A5D4E8"},
      {big("1099511627776"), "01 01 0000000000000006 000000000001"},
      {big("-18446744073709551616"), "01 FF 0000000000000009 000000000000000001"},
  };
  for (const auto& [value, bytes] : cases) EXPECT_TRUE(pinsBytes(binaryLit, Lit(Lit_2{value}), cat({"02", bytes})));
}

TEST(LitWire, TheIntegerReaderAcceptsMoreThanTheWriterWrites) {
  const std::pair<const char*, Integer> cases[] = {
      {"01 01 0000000000000001 05", Integer(5)},    // a small value in the long form
      {"02 FF 0000000000000001 05", Integer(-5)},   // any non-zero form byte is the long form
      {"01 00 0000000000000001 05", Integer(-5)},   // any sign byte but 01 is negative
      {"01 01 0000000000000000", Integer(0)},       // no magnitude bytes
      {"01 01 0000000000000002 05 00", Integer(5)}, // a zero most significant byte
      {"01 FF 0000000000000000", Integer(0)},
  };
  for (const auto& [bytes, value] : cases) {
    EXPECT_TRUE(readsAs(binaryLit, cat({"02", bytes}), Lit(Lit_2{value})));
    EXPECT_TRUE(readsAs(binaryTyLit, cat({"00", bytes}), TyLit(TyLit_0{value})));
    EXPECT_TRUE(readsAs(binaryNameFlavour, cat({"03", bytes}), NameFlavour(NameFlavour_3{value})));
  }
}

TEST(LitWire, FractionsAreReadInLowestTerms) {
  EXPECT_TRUE(readsAs(binaryLit, "03 00 00000002 00 00000004", Lit(Lit_3{Rational(1, 2)})));
  EXPECT_TRUE(readsAs(binaryLit, "06 00 00000002 00 FFFFFFFC", Lit(Lit_6{Rational(-1, 2)})));
  EXPECT_TRUE(readsAs(binaryLit, "07 00 00000003 00 00000006", Lit(Lit_7{Rational(1, 2)})));
  EXPECT_TRUE(readsAs(binaryLit, "03 00 00000003 00 00000006", Lit(Lit_3{Rational(1, 2)})));
}

TEST(LitWire, TagsAtTheConstructorCountFailAtTheTag) {
  EXPECT_TRUE(failsAt(binaryLit, "0B", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryLit, "FF", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryTyLit, "03", 0, invalidTag));
}

TEST(LitWire, InputEndingInsideAnIntegerFailsWhereItsFieldStarts) {
  EXPECT_TRUE(failsInsideInteger(binaryLit, "02", "00 00000001"));
  EXPECT_TRUE(failsInsideInteger(binaryLit, "05", "01 01 0000000000000004 00000080"));
  // A fraction: the numerator, then the denominator.
  EXPECT_TRUE(failsInsideInteger(binaryLit, "03", "00 00000001"));
  EXPECT_TRUE(failsInsideInteger(binaryLit, "07 00 00000001", "01 FF 0000000000000005 0010A5D4E8"));
  EXPECT_TRUE(failsInsideInteger(binaryTyLit, "00", "01 01 0000000000000004 00000080"));
}

TEST(LitWire, ARefillKeepsEveryGatheredByteAsRemainingInput) {
  // The 4-byte value of the integer 1 arrives in two chunks and then the input ends.
  const auto result = platform::stream::runGetOrFail(binaryLit, chunked({{0x02, 0x00, 0x00}, {0x00}}));
  EXPECT_TRUE(failedAt(result, 2, platform::stream::messages::notEnoughBytes, hexOf("0000")));
  // The form byte expected after an empty chunk at the end of input.
  EXPECT_TRUE(failsAt(binaryLit, "02", 1, platform::stream::messages::notEnoughBytes));
}

TEST(LitWire, InputEndingInsideOtherFieldsFailsInTheFrameworksReaders) {
  // A character is one read, a byte list one read per byte, a byte string one read after its length.
  const std::pair<const char*, Reads> cases[] = {
      {"00 E2 82 AC", {1, 3}},
      {"01 0000000000000001 C3 A9", {1, 8, 2}},
      {"08 0000000000000002 01 FF", {1, 8, 1, 1}},
      {"09 0000000000000002 62 63", {1, 8, 2}},
      {"0A F4 8F BF BF", {1, 4}},
  };
  for (const auto& [bytes, reads] : cases) EXPECT_TRUE(failsAtEveryCut(binaryLit, bytes, reads)) << bytes;
  EXPECT_TRUE(failsAt(binaryLit, "08 0000000000000003 01 02", 11, endOfInput));
  EXPECT_TRUE(failsAtEveryCut(binaryTyLit, "01 0000000000000002 61 62", Reads{1, 8, 1, 1}));
  EXPECT_TRUE(failsAtEveryCut(binaryTyLit, "02 F0 9F 98 80", Reads{1, 4}));
}

TEST(LitWire, HugeCountsFailAsInputEndingEarly) {
  // Counts of 2^62 before a single byte: the readers fail without reserving for them, lists after
  // their first element, a byte block before its bytes.
  EXPECT_TRUE(failsAt(binaryLit, "01 4000000000000000 61", 10, endOfInput));
  EXPECT_TRUE(failsAt(binaryLit, "08 4000000000000000 61", 10, endOfInput));
  EXPECT_TRUE(failsAt(binaryLit, "09 4000000000000000 61", 9, endOfInput));
  EXPECT_TRUE(failsAt(binaryBytes, "4000000000000000 61", 8, endOfInput));
  EXPECT_TRUE(failsAt(binaryName, "4000000000000000 61", 9, endOfInput));
}

TEST(LitWire, MalformedFieldsFailInTheirReaders) {
  using platform::stream::messages::invalidChar;
  using platform::stream::messages::negativeCount;
  // A character that is no UTF-8, or lies above U+10FFFF; a string holding such a character.
  EXPECT_TRUE(failsAt(binaryLit, "00 FF", 1, invalidChar));
  EXPECT_TRUE(failsAt(binaryLit, "0A F4 90 80 80", 1, invalidChar));
  EXPECT_TRUE(failsAt(binaryTyLit, "02 80", 1, invalidChar));
  EXPECT_TRUE(failsAt(binaryLit, "01 0000000000000001 FF", 9, invalidChar));
  // A magnitude count below zero.
  EXPECT_TRUE(failsAt(binaryLit, "02 01 01 FFFFFFFFFFFFFFFF", 3, negativeCount));
  EXPECT_TRUE(failsAt(binaryLit, "08 8000000000000000", 1, negativeCount));
  // Empty input where a literal is expected.
  EXPECT_TRUE(failsAt(binaryLit, "", 0, endOfInput));
  EXPECT_TRUE(failsAt(binaryTyLit, "", 0, endOfInput));
}

TEST(LitWire, WritingACharacterAboveTheLastCodePointIsRefused) {
  EXPECT_THROW((void)platform::bytes::toLazyByteString(binaryLit.put(Lit(Lit_0{0x110000}))), std::invalid_argument);
  EXPECT_THROW((void)platform::bytes::toLazyByteString(binaryTyLit.put(TyLit(TyLit_2{0x110000}))),
               std::invalid_argument);
}

TEST(TyLitWire, EveryConstructor) {
  EXPECT_TRUE(coversEveryTag(typeLiteralVectors(), 3));
  pinsRows(binaryTyLit, typeLiteralVectors());
  EXPECT_TRUE(pinsBytes(binaryTyLit, TyLit(TyLit_0{Integer(5)}), "00 00 00000005"));
  EXPECT_TRUE(failsAt(binaryTyLit, "00 00 00 01", 2, platform::stream::messages::notEnoughBytes));
}

// A character asks for 4 free bytes whatever its length, alone after its tag and read in place after its holder's.
TEST(LiteralRequests, ACharacterAsksForFourBytesWhereverItStands) {
  asksForRows({
      {"after the tag, 3 free", binaryLit.put(Lit(Lit_0{U'A'})), {4, 64}, {{4, 1}}},
      {"constructor 10", binaryLit.put(Lit(Lit_10{U'A'})), {4, 64}, {{4, 1}}},
      {"a type literal", binaryTyLit.put(TyLit(TyLit_2{U'a'})), {4, 64}, {{4, 1}}},
      {"exactly 4 free hold the longest", binaryLit.put(Lit(Lit_0{0x10FFFF})), {5}, {}},
      {"in an expression, 2 free", binaryExp.put(Exp(Exp_2{Lit(Lit_0{U'A'})})), {4, 64}, {{4, 2}}},
      {"in a pattern, 1 free", binaryPat.put(Pat(Pat_0{Lit(Lit_0{U'A'})})), {3, 64}, {{4, 2}}},
      {"in a pattern, 3 free", binaryPat.put(Pat(Pat_0{Lit(Lit_10{U'A'})})), {5, 64}, {{4, 2}}},
      {"in a type, 2 free", binaryType.put(Type(Type_25{TyLit(TyLit_2{0x20AC})})), {4, 64}, {{4, 2}}},
      {"in a type, 3 free", binaryType.put(Type(Type_25{TyLit(TyLit_2{U'A'})})), {5, 64}, {{4, 2}}},
  });
}

TEST(LiteralRequests, AByteListAsksForItsCountThenOneByteAtATime) {
  const Lit bytes = Lit_8{{0x01, 0x02}};
  EXPECT_TRUE(asksFor(binaryLit.put(bytes), {8, 64}, (std::vector<BufferRequest>{{8, 1}})));
  EXPECT_TRUE(asksFor(binaryLit.put(bytes), {9, 64}, (std::vector<BufferRequest>{{1, 9}})));
  EXPECT_TRUE(asksFor(binaryLit.put(bytes), {10, 1}, (std::vector<BufferRequest>{{1, 10}})));
}

TEST(LiteralRequests, AnIntegerAsksForFiveOrTenBytesThenOneByteAtATime) {
  EXPECT_TRUE(asksFor(binaryLit.put(Lit(Lit_2{Integer(7)})), {5, 64}, (std::vector<BufferRequest>{{5, 1}})));
  EXPECT_TRUE(asksFor(binaryLit.put(Lit(Lit_2{Integer(7)})), {6}, {}));
  const Lit long31 = Lit_2{big("2147483648")};
  EXPECT_TRUE(asksFor(binaryLit.put(long31), {10, 64}, (std::vector<BufferRequest>{{10, 1}})));
  // The header and two of the four magnitude bytes fit; the rest follows in the next buffer.
  EXPECT_TRUE(asksFor(binaryLit.put(long31), {13, 64}, (std::vector<BufferRequest>{{1, 13}})));
  // One byte per buffer after the header: one request per magnitude byte.
  std::vector<std::size_t> oneByteBuffers(10, 1);
  oneByteBuffers.front() = 11;
  std::vector<BufferRequest> perByte;
  for (std::size_t p = 11; p < 20; ++p) perByte.push_back({1, p});
  EXPECT_TRUE(asksFor(binaryLit.put(Lit(Lit_2{big("-18446744073709551616")})), oneByteBuffers, perByte));
  // The numerator and then the denominator of a fraction, each with its own request.
  EXPECT_TRUE(
      asksFor(binaryLit.put(Lit(Lit_3{Rational(1, 3)})), {5, 5, 64}, (std::vector<BufferRequest>{{5, 1}, {5, 6}})));
}

TEST(LiteralRequests, ListCountsAskForEightBytes) {
  const std::vector<Lit> lits{Lit_0{U'A'}};
  EXPECT_TRUE(asksFor(binaryLit.putList(lits), {8, 64}, {{1, 8}}));
  EXPECT_TRUE(pinsBytes(binaryLit, Lit(Lit_8{{0x01, 0x02}}), "08 0000000000000002 01 02"));
}

TEST(BytesWire, TheWindowIsWrittenAndReadBackAtOffsetZero) {
  EXPECT_TRUE(pinsBytes(binaryBytes, Bytes(ByteString({0, 0, 0, 0, 0, 1, 2, 3}), 5, 3), "0000000000000003 01 02 03"));
  EXPECT_TRUE(pinsBytes(binaryBytes, Bytes(ByteString({1, 2}), 2, 0), "0000000000000000"));
  EXPECT_TRUE(pinsBytes(binaryBytes, Bytes(), "0000000000000000"));
  const auto read = platform::stream::runGetOrFail(binaryBytes, whole(bytesOf("0000000000000003 01 02 03")));
  ASSERT_TRUE(decoded(read));
  EXPECT_EQ(doneOf(read).value.offset(), 0u);
  EXPECT_EQ(doneOf(read).value.size(), 3u);
  EXPECT_TRUE(failsAtEveryCut(binaryBytes, "0000000000000003 01 02 03", Reads{8, 3}));
  EXPECT_TRUE(failsAt(binaryBytes, "0000000000000005 01 02 03", 8, endOfInput));
}

TEST(BytesWire, ListsWriteEachWindow) {
  const ByteString storage({0x00, 0x01, 0x0A, 0x0B, 0x0C});
  const auto list = [](const std::vector<Bytes>& blocks) {
    return hex(platform::bytes::toLazyByteString(binaryBytes.putList(blocks)));
  };
  EXPECT_EQ(list({}), hexOf(countHex(0)));
  EXPECT_EQ(list({Bytes(storage, 5, 0)}), hexOf(countHex(1) + countHex(0)));
  EXPECT_EQ(list({Bytes(storage, 2, 2)}), hexOf(countHex(1) + countHex(2) + "0a0b"));
  EXPECT_EQ(list({Bytes(storage, 2, 2), Bytes(storage, 0, 3)}),
            hexOf(countHex(2) + countHex(2) + "0a0b" + countHex(3) + "00010a"));
  const auto read = platform::stream::runGetOrFail(platform::stream::binaryList<binaryBytes>(),
                                                   whole(bytesOf(countHex(2) + countHex(2) + "0a0b" + countHex(0))));
  ASSERT_TRUE(decoded(read));
  const auto& blocks = doneOf(read).value;
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_TRUE(blocks[0] == Bytes(storage, 2, 2));
  EXPECT_EQ(blocks[0].offset(), 0u);
  EXPECT_EQ(blocks[1].size(), 0u);
}

TEST(SerializedWire, TheTypeRepresentationThenOneByteString) {
  const platform::stream::TypeRep rep{"p", "M", "T", {}};
  const platform::stream::TypeRep other{"p", "M", "U", {}};
  const auto repHex = [](const platform::stream::TypeRep& r) {
    return hex(written([&](BufferWriter& w) { platform::stream::Codec<platform::stream::TypeRep>::write(w, r); }));
  };
  EXPECT_TRUE(pinsBytes(binarySerialized, Serialized{rep, {}}, repHex(rep) + countHex(0)));
  EXPECT_TRUE(pinsBytes(binarySerialized, Serialized{rep, {1, 2, 3}}, repHex(rep) + countHex(3) + "010203"));
  EXPECT_TRUE(pinsBytes(binarySerialized, Serialized{other, {1, 2, 3}}, repHex(other) + countHex(3) + "010203"));
  std::vector<std::uint8_t> every(256);
  std::string everyHex;
  for (std::size_t i = 0; i < every.size(); ++i) {
    every[i] = static_cast<std::uint8_t>(i);
    everyHex += hex(std::vector<Byte>{every[i]});
  }
  EXPECT_TRUE(pinsBytes(binarySerialized, Serialized{rep, every}, repHex(rep) + countHex(256) + everyHex));
  EXPECT_TRUE(failsAtEveryCut(binarySerialized, repHex(rep) + countHex(3) + "010203"));
}

TEST(LiteralsInPlace, AfterTheHoldersTag) {
  for (const auto& [lit, bytes, what] : literalVectors()) {
    EXPECT_TRUE(pinsBytes(binaryExp, Exp(Exp_2{lit}), "02" + bytes));
    EXPECT_TRUE(pinsBytes(binaryPat, Pat(Pat_0{lit}), "00" + bytes));
  }
  for (const auto& [lit, bytes, what] : typeLiteralVectors())
    EXPECT_TRUE(pinsBytes(binaryType, Type(Type_25{lit}), "19" + bytes));
}

TEST(LiteralsInPlace, FailuresInsideTheLiteral) {
  EXPECT_TRUE(failsAt(binaryExp, "02 0B", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryPat, "00 0B", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryType, "19 03", 1, invalidTag));
  EXPECT_TRUE(failsInsideInteger(binaryExp, "02 04", "00 FFFFFFFF"));
  EXPECT_TRUE(failsInsideInteger(binaryPat, "00 05", "01 01 0000000000000004 00000080"));
  EXPECT_TRUE(failsInsideInteger(binaryType, "19 00", "00 00000001"));
}

// An integer read in place asks for its own room after its holder's tag: 5 bytes for the short form, 10 for the
// long form's header. (A character's rows are those of LiteralRequests above.)
TEST(LiteralsInPlace, AWriteResumesInsideTheLiteral) {
  asksForRows({
      {"expression tag, literal tag, 9 free for the long header",
       binaryExp.put(Exp(Exp_2{Lit(Lit_2{Integer::fromString("2147483648")})})),
       {11, 64},
       {{10, 2}}},
      {"a short integer in an expression", binaryExp.put(Exp(Exp_2{Lit(Lit_2{Integer(5)})})), {6, 64}, {{5, 2}}},
      {"a short integer that fits", binaryExp.put(Exp(Exp_2{Lit(Lit_2{Integer(5)})})), {7, 64}, {}},
      {"a short integer in a type", binaryType.put(Type(Type_25{TyLit(TyLit_0{Integer(5)})})), {6, 64}, {{5, 2}}},
      {"a long integer in a type",
       binaryType.put(Type(Type_25{TyLit(TyLit_0{Integer(std::int64_t{1} << 31)})})),
       {11, 64},
       {{10, 2}}},
  });
}

} // namespace
