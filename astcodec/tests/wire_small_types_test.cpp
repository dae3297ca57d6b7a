// The small types on the wire, byte for byte: every enumeration, fixities, strictness
// annotations, phases and source locations; the tags the readers reject, input that ends early,
// and the buffer requests of their lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astcodec/tests/wire_small_fixtures.h"

namespace {

using namespace astcodec::testing;

// An enumeration declares `count` constructors, and each is its index on the wire.
template <class E> void hasConstructors(const platform::stream::Binary<E>& record, std::size_t count) {
  // The caller writes out the expected count, so a constructor added or removed fails here even
  // when the enum and its table agree with each other. The first constructor's name labels the
  // failure, because this template runs for twelve enumerations and its line number does not tell
  // them apart.
  EXPECT_EQ(EnumInfo<E>::count, count) << EnumInfo<E>::names[0];
  EXPECT_TRUE(pinsEveryConstructor(record, count)) << EnumInfo<E>::names[0];
}

TEST(EnumerationWire, EveryConstructorIsItsIndex) {
  hasConstructors(binaryCallconv, 5);
  hasConstructors(binarySafety, 3);
  hasConstructors(binaryInline, 3);
  hasConstructors(binaryRuleMatch, 2);
  hasConstructors(binaryOverlap, 4);
  hasConstructors(binaryRole, 4);
  hasConstructors(binarySpecificity, 2);
  hasConstructors(binaryNameSpace, 3);
  hasConstructors(binaryFixityDirection, 3);
  hasConstructors(binarySourceUnpackedness, 3);
  hasConstructors(binarySourceStrictness, 3);
  hasConstructors(binaryDecidedStrictness, 3);
}

// The counts above stay the same when two constructors change places. These rows tie names to
// bytes, so a reordering that changes the wire format fails, for example Safety::Safe moving from
// 01 to 00.
TEST(EnumerationWire, NamedConstructorsInDeclarationOrder) {
  pinsRows<Callconv>(binaryCallconv, {
                                         {Callconv::CCall, "00"},
                                         {Callconv::StdCall, "01"},
                                         {Callconv::CApi, "02"},
                                         {Callconv::Prim, "03"},
                                         {Callconv::JavaScript, "04"},
                                     });
  pinsRows<Safety>(binarySafety, {{Safety::Unsafe, "00"}, {Safety::Safe, "01"}, {Safety::Interruptible, "02"}});
  pinsRows<Inline>(binaryInline, {{Inline::NoInline, "00"}, {Inline::Inline, "01"}, {Inline::Inlinable, "02"}});
  pinsRows<RuleMatch>(binaryRuleMatch, {{RuleMatch::ConLike, "00"}, {RuleMatch::FunLike, "01"}});
  pinsRows<Specificity>(binarySpecificity, {{Specificity::SpecifiedSpec, "00"}, {Specificity::InferredSpec, "01"}});
  pinsRows<SourceUnpackedness>(binarySourceUnpackedness, {
                                                             {SourceUnpackedness::NoSourceUnpackedness, "00"},
                                                             {SourceUnpackedness::SourceNoUnpack, "01"},
                                                             {SourceUnpackedness::SourceUnpack, "02"},
                                                         });
}

// The elements follow the 8-byte count with no separators, so three one-byte constructors take 8 +
// 3 = 11 bytes. An empty list is still its 8 count bytes.
TEST(EnumerationWire, Lists) {
  const auto list = [](const auto& record, const auto& values) {
    return hex(platform::bytes::toLazyByteString(record.putList(values)));
  };
  EXPECT_EQ(list(binaryCallconv, std::vector{Callconv::Prim, Callconv::CCall, Callconv::Prim}),
            hexOf("0000000000000003 03 00 03"));
  EXPECT_EQ(list(binaryRole, std::vector{Role::Role_0, Role::Role_3}), hexOf("0000000000000002 00 03"));
  EXPECT_EQ(list(binaryRole, std::vector{Role::Role_0, Role::Role_3, Role::Role_0}),
            hexOf("0000000000000003 00 03 00"));
  EXPECT_EQ(list(binaryRole, std::vector{Role::Role_2}), hexOf("0000000000000001 02"));
  // The shared encoding of a constructor is the same each time.
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryRole.put(Role::Role_1))),
            hex(platform::bytes::toLazyByteString(binaryRole.put(Role::Role_1))));
  EXPECT_EQ(list(binaryDecidedStrictness,
                 std::vector{DecidedStrictness::DecidedStrictness_1, DecidedStrictness::DecidedStrictness_2,
                             DecidedStrictness::DecidedStrictness_0}),
            hexOf("0000000000000003 01 02 00"));
  EXPECT_EQ(list(binaryInline, std::vector<Inline>{}), hexOf(countHex(0)));
}

// The casts give numbers one past the last constructor: 5 where Callconv ends at 4, 3 where
// SourceStrictness ends at 2, and 4 where Role ends at 3.
TEST(EnumerationWire, AValueOutsideItsConstructorsHasNoEncoding) {
  // Here put itself must throw, because nothing runs the builder. In the next two checks
  // toLazyByteString is inside the expectation, so a failure while the bytes are being written
  // counts as well.
  EXPECT_THROW((void)binaryCallconv.put(static_cast<Callconv>(5)), std::invalid_argument);
  EXPECT_THROW((void)platform::bytes::toLazyByteString(
                   binaryBang.put(Bang{SourceUnpackedness::SourceUnpack, static_cast<SourceStrictness>(3)})),
               std::invalid_argument);
  EXPECT_THROW((void)platform::bytes::toLazyByteString(binaryRole.putList({Role::Role_0, static_cast<Role>(4)})),
               std::invalid_argument);
}

TEST(FixityWire, ThePrecedenceThenTheDirection) {
  // 256 shows the byte order, as its 01 lands in the second byte from the end of the integer, and
  // -1 shows two's complement with eight ff bytes. The row for 2^40 would lose its set bit in a
  // 32-bit field. Its shift starts from std::int64_t{1} because shifting a 32-bit int by 40 is
  // undefined.
  pinsRows<Fixity>(binaryFixity,
                   {
                       {Fixity{9, FixityDirection::FixityDirection_0}, "0000000000000009 00"},
                       {Fixity{9, FixityDirection::FixityDirection_1}, "0000000000000009 01"},
                       {Fixity{0, FixityDirection::FixityDirection_2}, "0000000000000000 02"},
                       {Fixity{256, FixityDirection::FixityDirection_2}, "0000000000000100 02"},
                       {Fixity{-1, FixityDirection::FixityDirection_1}, "FFFFFFFFFFFFFFFF 01"},
                       {Fixity{std::int64_t{1} << 40, FixityDirection::FixityDirection_0}, "0000010000000000 00",
                        "Int is held in 64 bits: a precedence beyond 32 bits is kept whole"},
                   });
  EXPECT_TRUE(readsAs(binaryFixity, "0000000000000009 02", Fixity{9, FixityDirection::FixityDirection_2}));
  // The precedence is complete and the direction is missing, so the failure is at offset 8, where
  // the direction byte would be.
  EXPECT_TRUE(failsAt(binaryFixity, "0000000000000009", 8, endOfInput));
  EXPECT_TRUE(failsAt(binaryFixity, "0000000000000009 03", 8, invalidTag));
  // The numbers are the sizes the reader takes as units. A cut after 5 bytes fails at offset 0,
  // and a cut after 8 bytes fails at offset 8.
  EXPECT_TRUE(failsAtEveryCut(binaryFixity, "0000000000000009 01", Reads{8, 1}));
}

TEST(BangWire, UnpackednessThenStrictness) {
  using enum SourceUnpackedness;
  using enum SourceStrictness;
  // The nine combinations of two enumerations that both use the bytes 00 to 02. Swapped fields
  // would still be valid input, so it takes pairs such as 00 01 and 01 00 to tell the two orders
  // apart.
  pinsRows<Bang>(binaryBang, {
                                 {Bang{NoSourceUnpackedness, SourceStrictness_0}, "00 00"},
                                 {Bang{NoSourceUnpackedness, SourceStrictness_1}, "00 01"},
                                 {Bang{NoSourceUnpackedness, SourceStrictness_2}, "00 02"},
                                 {Bang{SourceNoUnpack, SourceStrictness_0}, "01 00"},
                                 {Bang{SourceNoUnpack, SourceStrictness_1}, "01 01"},
                                 {Bang{SourceNoUnpack, SourceStrictness_2}, "01 02"},
                                 {Bang{SourceUnpack, SourceStrictness_0}, "02 00"},
                                 {Bang{SourceUnpack, SourceStrictness_1}, "02 01"},
                                 {Bang{SourceUnpack, SourceStrictness_2}, "02 02"},
                                 {Bang{SourceUnpack, SourceStrictness_1}, "02 01", "a value pinned twice writes alike"},
                             });
  // A good unpackedness moves the failure to the strictness at offset 1. In the next line the
  // first byte is already bad, so reading stops at offset 0.
  EXPECT_TRUE(failsAt(binaryBang, "00 03", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryBang, "03 00", 0, invalidTag));
  EXPECT_TRUE(failsAtEveryCut(binaryBang, "02 00", Reads{1, 1}));
  const std::vector<Bang> two{Bang{SourceUnpackedness::SourceNoUnpack, SourceStrictness::SourceStrictness_2},
                              Bang{SourceUnpackedness::NoSourceUnpackedness, SourceStrictness::SourceStrictness_0}};
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryBang.putList(two))), hexOf("0000000000000002 01 02 00 00"));
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryBang.putList({}))), hexOf(countHex(0)));
}

TEST(PhasesWire, EveryConstructor) {
  const Rows<Phases> phases = {
      {Phases(Phases_0{}), "00"},
      {Phases(Phases_1{3}), "01 0000000000000003"},
      {Phases(Phases_1{7}), "01 0000000000000007"},
      {Phases(Phases_1{-2}), "01 FFFFFFFFFFFFFFFE"},
      {Phases(Phases_2{0}), "02 0000000000000000"},
      {Phases(Phases_2{5}), "02 0000000000000005"},
  };
  // The table must have a row for tags 0, 1 and 2. Without this check, a constructor missing from
  // the table would leave the test passing.
  EXPECT_TRUE(coversEveryTag(phases, 3));
  pinsRows(binaryPhases, phases);
  // List elements may differ in size: 1 byte for the first and 9 for the second, 18 with the
  // count. No element length is on the wire, so the reader finds the next element by finishing the
  // current one.
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryPhases.putList({Phases_0{}, Phases_2{1}}))),
            hexOf("0000000000000002 00 02 0000000000000001"));
  EXPECT_TRUE(failsAt(binaryPhases, "03", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryPhases, "", 0, endOfInput));
  // The integer is one byte short. The tag is consumed, and the failure is at offset 1, where the
  // integer starts, not where the input ends.
  EXPECT_TRUE(failsAt(binaryPhases, "01 00000000000000", 1, endOfInput));
  EXPECT_TRUE(failsAtEveryCut(binaryPhases, "02 0000000000000005", Reads{1, 8}));
}

TEST(LocWire, ThreeStringsThenTwoBarePairs) {
  // Three strings of 8 + 1 bytes and four 8-byte integers: 27 + 32 = 59 bytes. The pairs add no
  // tag or count.
  const char* const abc = "0000000000000001 61 0000000000000001 62 0000000000000001 63"
                          "0000000000000001 0000000000000002 0000000000000003 0000000000000004";
  // With empty strings the value is seven zero numbers of 8 bytes, three counts and four integers:
  // 56 bytes, or 112 hex digits.
  pinsRows<Loc>(binaryLoc, {
                               {Loc{"", "", "", {0, 0}, {0, 0}}, std::string(2 * 56, '0')},
                               {Loc{"a", "b", "c", {1, 2}, {3, 4}}, abc},
                           });
  EXPECT_EQ(bytesOf(abc).size(), 59u);
  EXPECT_TRUE(failsAtEveryCut(binaryLoc, abc, Reads{8, 1, 8, 1, 8, 1, 8, 8, 8, 8}));
  // Input that ends four bytes into the fourth integer.
  const std::vector<Byte> bytes = bytesOf(abc);
  // The strings take 27 bytes and three integers take 24, so the fourth integer starts at 51. The
  // 55 bytes that remain end inside it, and the failure is at its start.
  EXPECT_TRUE(failsAt(binaryLoc, hex(std::vector<Byte>(bytes.begin(), bytes.end() - 4)), 51, endOfInput));
}

// The numbers in braces are the sizes of successive buffers. An expected request gives the bytes
// wanted and then the bytes already written, so {1, 8} is one byte asked for after 8 were written.
TEST(SmallTypeRequests, ListCountsAskForEightBytes) {
  // With exactly 8 free bytes the count fits and the first element asks for its byte.
  EXPECT_TRUE(asksFor(binaryRole.putList({Role::Role_2}), {8, 64}, (std::vector<BufferRequest>{{1, 8}})));
  // A direction byte that finds the buffer full starts the next one.
  EXPECT_TRUE(asksFor(binaryFixity.put(Fixity{9, FixityDirection::FixityDirection_1}), {8, 64},
                      (std::vector<BufferRequest>{{1, 8}})));
}

} // namespace
