// Declarations on the wire: every constructor's bytes both ways, the fields of sum type read in place (foreign
// declarations, pragmas, data constructors, pattern-synonym arguments and directions, and the enumerations), input
// ending anywhere, and the buffer requests of the fields that store bytes themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astcodec/tests/decls_fixtures.h"

namespace {

using namespace astcodec::testing::decls;
using astcodec::binaryDec;

// One vector or more for each of the 26 constructors: the tag, then the fields in declaration order.
Rows<Dec> declarations() {
  const Foreign imported(Foreign_0{Callconv::StdCall, Safety::Safe, "f", name(), type()});
  const Foreign exported(Foreign_1{Callconv::CApi, "g", nameY(), type17()});
  return {
      {Dec_0{name(), {}}, "00" + N + c0},
      {Dec_0{name(), {clause()}}, "00" + N + c1 + C},
      {Dec_1{pat(), Body(Body_1{exp()}), {dec()}}, "01" + P + "01" + E + c1 + D},
      {Dec_2{{type()}, name(), {binder()}, type17(), {con0()}, {derivClause()}},
       "02" + c1 + T + N + c1 + TV + "01" + T17 + c1 + CON + c1 + DC},
      {Dec_3{{}, name(), {}, std::nullopt, con0(), {}}, "03" + c0 + N + c0 + "00" + CON + c0},
      {Dec_3{{type17()}, nameY(), {binder()}, type(), Con(Con_3{{}, {}, con0()}), {derivClause()}},
       "03" + c1 + T17 + NY + c1 + TV + "01" + T + "03" + c0 + c0 + CON + c1 + DC},
      {Dec_4{name(), {binder()}, type(), {con0()}}, "04" + N + c1 + TV + "01" + T + c1 + CON},
      {Dec_4{nameY(), {}, std::nullopt, {}}, "04" + NY + c0 + "00" + c0},
      {Dec_5{name(), {}, type17()}, "05" + N + c0 + T17},
      {Dec_6{{type()}, name(), {binder()}, {FunDep{{name()}, {nameY()}}}, {dec()}},
       "06" + c1 + T + N + c1 + TV + c1 + c1 + N + c1 + NY + c1 + D},
      {Dec_6{{}, nameY(), {}, {}, {}}, "06" + c0 + NY + c0 + c0 + c0},
      {Dec_7{std::nullopt, {}, type(), {}}, "07" + std::string("00") + c0 + T + c0},
      {Dec_7{Overlap::Overlap_2, {type17()}, type(), {dec8()}}, "07" + std::string("0102") + c1 + T17 + T + c1 + D8},
      {Dec_8{name(), type()}, "08" + N + T},
      {Dec_9{name(), type()}, "09" + N + T},
      {Dec_10{imported}, "0a" +
                             std::string("00"
                                         "01"
                                         "01") +
                             c1 + "66" + N + T},
      {Dec_10{exported}, "0a" +
                             std::string("01"
                                         "02") +
                             c1 + "67" + NY + T17},
      {Dec_11{Fixity{9, FixityDirection::FixityDirection_2}, name()}, "0b" + countHex(9) + "02" + N},
      {Dec_11{Fixity{-1, FixityDirection::FixityDirection_0}, nameY()}, "0b" + std::string(16, 'f') + "00" + NY},
      {Dec_12{}, "0c" + c0},
      {Dec_12{{type(), type17()}}, "0c" + c2 + T + T17},
      {Dec_13{Pragma(Pragma_1{name()})}, "0d" + std::string("01") + N},
      {Dec_13{Pragma(Pragma_6{7, "a"})}, "0d" + std::string("06") + countHex(7) + c1 + "61"},
      {Dec_14{name(), {binder()}, std::nullopt}, "0e" + N + c1 + TV + "00"},
      {Dec_14{nameY(), {}, type17()}, "0e" + NY + c0 + "01" + T17},
      {Dec_15{{type()}, std::vector<TyVarBndr<Unit>>{}, type17(), std::nullopt, {con0()}, {}},
       "0f" + c1 + T + "01" + c0 + T17 + "00" + c1 + CON + c0},
      {Dec_15{{}, std::nullopt, type(), type17(), {}, {derivClause()}},
       "0f" + c0 + "00" + T + "01" + T17 + c0 + c1 + DC},
      {Dec_16{{}, std::nullopt, type(), type17(), con0(), {derivClause()}},
       "10" + c0 + "00" + T + "01" + T17 + CON + c1 + DC},
      {Dec_16{{type17()}, std::vector<TyVarBndr<Unit>>{binder()}, type(), std::nullopt, con0(), {}},
       "10" + c1 + T17 + "01" + c1 + TV + T + "00" + CON + c0},
      {Dec_17{equation()}, "11" + EQN},
      {Dec_18{familyHead()}, "12" + FH},
      {Dec_19{familyHead(), {}}, "13" + FH + c0},
      {Dec_19{familyHead(), {equation()}}, "13" + FH + c1 + EQN},
      {Dec_20{name(), {Role::Role_1, Role::Role_3}}, "14" + N + c2 + "0103"},
      {Dec_21{std::nullopt, {}, type()}, "15" + std::string("00") + c0 + T},
      {Dec_21{DerivStrategy(DerivStrategy_3{type()}), {type17()}, type()},
       "15" + std::string("0103") + T + c1 + T17 + T},
      {Dec_22{name(), type()}, "16" + N + T},
      {Dec_23{name(), PatSynArgs(PrefixPatSyn{}), PatSynDir(Unidir{}), pat()}, "17" + N + "00" + c0 + "00" + P},
      {Dec_23{name(), PatSynArgs(InfixPatSyn{name(), nameY()}), PatSynDir(ExplBidir{{clause()}}), pat()},
       "17" + N + "01" + N + NY + "02" + c1 + C + P},
      {Dec_23{nameY(), PatSynArgs(RecordPatSyn{{name()}}), PatSynDir(ImplBidir{}), pat()},
       "17" + NY + "02" + c1 + N + "01" + P},
      {Dec_23{nameY(), PatSynArgs(PrefixPatSyn{{nameY()}}), PatSynDir(ExplBidir{}), pat()},
       "17" + NY + "00" + c1 + NY + "02" + c0 + P},
      {Dec_24{name(), type()}, "18" + N + T},
      {Dec_25{"", exp()}, "19" + c0 + E},
      {Dec_25{"s", exp29()}, "19" + c1 + "73" + E29},
  };
}

TEST(DeclarationWire, EveryConstructorBothWaysAndCutAnywhere) { expectEveryConstructor(binaryDec, declarations()); }

// Cut right after the tag, or after the precedence, the next field's reader fails at its own offset.
TEST(DeclarationWire, InputEndingAfterAFieldFailsAtTheNext) {
  EXPECT_TRUE(failsAt(binaryDec, "0c", 1, messages::endOfInput));
  EXPECT_TRUE(failsAt(binaryDec, "0b" + countHex(9), 9, messages::endOfInput));
}

TEST(DeclarationWire, NestedDeclarationListsKeepTheirLayoutAtEveryDepth) {
  Dec value = dec();
  std::string bytes = D;
  for (int depth = 0; depth < 32; ++depth) {
    value = Dec(Dec_1{pat(), Body(Body_1{exp()}), {value}});
    bytes = "01" + P + "01" + E + c1 + bytes;
  }
  EXPECT_TRUE(pinsBytes(binaryDec, value, bytes));
}

TEST(DeclarationReading, TagsFromTheCountOnAreRejectedAtTheTag) {
  EXPECT_TRUE(failsAt(binaryDec, "1a", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryDec, "ff" + c0, 0, invalidTag));
  // The last tag of the left half and the first of the right one read as any other.
  EXPECT_TRUE(pinsBytes(binaryDec, Dec(Dec_12{}), "0c" + c0));
  EXPECT_TRUE(pinsBytes(binaryDec, Dec(Dec_13{Pragma(Pragma_3{type()})}), "0d03" + T));
}

// Fields of sum type inside a declaration are read where they stand: a tag beyond their own count fails at that tag,
// before any later field is read.
TEST(DeclarationReading, NestedSumsAreReadInPlace) {
  const std::string pragma0 = "0d00" + N;
  const struct {
    std::string bytes;
    std::size_t offset;
  } cases[] = {
      {"0a02", 1},                                            // foreign declaration
      {"0a0005", 2},                                          // its calling convention
      {"0a000003", 3},                                        // its safety
      {"0a0105", 2},                                          // the calling convention of the other one
      {"0d08", 1},                                            // pragma
      {pragma0 + "03", 1 + 1 + 10},                           // its inlining
      {pragma0 + "0002", 1 + 1 + 10 + 1},                     // its rule matching
      {pragma0 + "000003", 1 + 1 + 10 + 2},                   // its phases
      {"0d0503" + E, 2},                                      // the annotation target
      {"03" + c0 + N + c0 + "00" + "06", 1 + 8 + 10 + 8 + 1}, // data constructor
      {"03" + c0 + N + c0 + "00" + "03" + c0 + c0 + "06", 1 + 8 + 10 + 8 + 1 + 17}, // the one inside it
      {"10" + c0 + "00" + T + "00" + "06" + c0, 1 + 8 + 1 + 1 + 1},                 // data constructor of tag 16
      {"17" + N + "03" + c0, 1 + 10},                                               // pattern-synonym arguments
      {"17" + N + "00" + c0 + "03" + P, 1 + 10 + 9},                                // direction, before the pattern
      {"0704", 1},                                                                  // optional overlap: presence byte
      {"070104", 2},                                                                // the overlap itself
      {"14" + N + c1 + "04", 1 + 10 + 8},                                           // role
      {"0b" + countHex(9) + "03" + N, 9},                                           // fixity direction
      {"1504", 1},   // optional deriving strategy: presence byte
      {"150104", 2}, // the strategy itself
  };
  for (const auto& c : cases)
    EXPECT_TRUE(failsAt(binaryDec, c.bytes, static_cast<std::int64_t>(c.offset), invalidTag)) << c.bytes;
}

// Tag 12's type list: its count is written after the tag, and asks for 8 free bytes.
TEST(DeclarationRequests, ListCountAfterTheTag) {
  const auto put = binaryDec.put(Dec(Dec_12{{type()}}));
  EXPECT_TRUE(asksFor(put, {1, 64}, {{8, 1}}));
  EXPECT_TRUE(asksFor(put, {8, 64}, {{8, 1}})); // 7 bytes free after the tag
  EXPECT_TRUE(asksFor(put, {9, 64}, {{1, 9}})); // 8 bytes free: the count fits, the type's tag does not
}

// Tag 11's precedence is an 8-byte integer written after the tag.
TEST(DeclarationRequests, IntegerAfterTheTag) {
  const auto put = binaryDec.put(Dec(Dec_11{Fixity{9, FixityDirection::FixityDirection_1}, name()}));
  EXPECT_TRUE(asksFor(put, {8, 64}, {{8, 1}}));
  EXPECT_TRUE(asksFor(put, {9, 64}, {{1, 9}}));
}

// A declaration inside a declaration list: the inner list's count resumes in the next buffer, and the outer writer
// goes on after the inner value. 20 bytes come before the inner tag 12; its count resumes in the 9-byte buffer, which
// its type fills, and the second element's tag asks for the next.
TEST(DeclarationRequests, ResumedInsideANestedDeclaration) {
  const Dec value(Dec_1{pat(), Body(Body_1{exp()}), {Dec(Dec_12{{type()}}), dec()}});
  EXPECT_TRUE(pinsBytes(binaryDec, value, "01" + P + "01" + E + c2 + "0c" + c1 + T + D));
  EXPECT_TRUE(asksFor(binaryDec.put(value), {21, 9, 64}, {{8, 21}, {1, 30}}));
}

} // namespace
