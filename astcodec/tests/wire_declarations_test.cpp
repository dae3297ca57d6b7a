// The declaration family on the wire: declarations, pragmas and pattern-synonym directions, reification results,
// annotation lookups and module information. Every constructor's bytes both ways, the fields of sum type read in place
// (foreign declarations, pragmas, data constructors, pattern-synonym arguments and directions, inlining, rule
// matching, phases, annotation targets and the enumerations), input ending anywhere, and the buffer requests of the
// fields that store bytes themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astcodec/tests/decls_fixtures.h"
#include "binaryfront/binaryfront.h"

namespace {

using namespace astcodec::testing::decls;
using astcodec::binaryAnnLookup;
using astcodec::binaryDec;
using astcodec::binaryInfo;
using astcodec::binaryModuleInfo;
using astcodec::binaryPatSynDir;
using astcodec::binaryPragma;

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

// One vector or more for each of the 8 constructors: the tag, then the fields in declaration order.
Rows<Pragma> pragmas() {
  const RuleBndr typed(RuleBndr_1{nameY(), type17()});
  return {
      {Pragma_0{name(), Inline::NoInline, RuleMatch::ConLike, Phases(Phases_0{})}, "00" + N + "000000"},
      {Pragma_0{name(), Inline::Inline, RuleMatch::FunLike, Phases(Phases_0{})}, "00" + N + "010100"},
      {Pragma_0{nameY(), Inline::Inlinable, RuleMatch::FunLike, Phases(Phases_2{5})},
       "00" + NY + "020102" + countHex(5)},
      {Pragma_0{name(), Inline::Inline, RuleMatch::ConLike, Phases(Phases_1{3})}, "00" + N + "010001" + countHex(3)},
      {Pragma_1{name()}, "01" + N},
      {Pragma_2{name(), type(), std::nullopt, Phases(Phases_1{3})}, "02" + N + T + "00" + "01" + countHex(3)},
      {Pragma_2{nameY(), type17(), Inline::Inlinable, Phases(Phases_0{})}, "02" + NY + T17 + "0102" + "00"},
      {Pragma_3{type()}, "03" + T},
      {Pragma_4{"", std::nullopt, {}, exp(), exp29(), Phases(Phases_0{})}, "04" + c0 + "00" + c0 + E + E29 + "00"},
      {Pragma_4{"r",
                std::vector<TyVarBndr<Unit>>{},
                {RuleBndr(RuleBndr_0{name()}), typed},
                exp29(),
                exp(),
                Phases(Phases_2{1})},
       "04" + c1 + "72" + "01" + c0 + c2 + "00" + N + "01" + NY + T17 + E29 + E + "02" + countHex(1)},
      {Pragma_4{"s", std::vector<TyVarBndr<Unit>>{binder()}, {}, exp(), exp(), Phases(Phases_1{0})},
       "04" + c1 + "73" + "01" + c1 + TV + c0 + E + E + "01" + c0},
      {Pragma_5{AnnTarget(ModuleAnnotation{}), exp()}, "05" + std::string("00") + E},
      {Pragma_5{AnnTarget(TypeAnnotation{name()}), exp()}, "05" + std::string("01") + N + E},
      {Pragma_5{AnnTarget(ValueAnnotation{nameY()}), exp29()}, "05" + std::string("02") + NY + E29},
      {Pragma_6{0, ""}, "06" + countHex(0) + c0},
      {Pragma_6{-1, ""}, "06" + std::string(16, 'f') + c0},
      {Pragma_6{258, "a"}, "06" + countHex(258) + c1 + "61"},
      {Pragma_7{{}, std::nullopt}, "07" + c0 + "00"},
      {Pragma_7{{name(), nameY()}, nameY()}, "07" + c2 + N + NY + "01" + NY},
  };
}

Rows<PatSynDir> directions() {
  return {
      {Unidir{}, "00"},
      {ImplBidir{}, "01"},
      {ExplBidir{}, "02" + c0},
      {ExplBidir{{clause(), Clause{{pat()}, Body(Body_1{exp29()}), {dec()}}}},
       "02" + c2 + C + c1 + P + "01" + E29 + c1 + D},
  };
}

TEST(PragmaWire, EveryConstructorBothWaysAndCutAnywhere) { expectEveryConstructor(binaryPragma, pragmas()); }

TEST(PatSynDirWire, EveryConstructorBothWaysAndCutAnywhere) { expectEveryConstructor(binaryPatSynDir, directions()); }

// A pragma is the same bytes alone and as the field of a declaration.
TEST(PragmaWire, SameBytesInsideADeclaration) {
  for (const auto& v : pragmas()) EXPECT_TRUE(pinsBytes(astcodec::binaryDec, Dec(Dec_13{v.value}), "0d" + v.bytes));
}

TEST(PragmaReading, TagsBeyondEachCountFailAtTheirOffset) {
  const struct {
    std::string bytes;
    std::int64_t offset;
  } cases[] = {
      {"08", 0},                                                     // pragma
      {"ff", 0},                                                     //
      {"00" + N + "03", 11},                                         // inlining
      {"00" + N + "0002", 12},                                       // rule matching
      {"00" + N + "000003", 13},                                     // phases
      {"02" + N + T + "0103", 13},                                   // the optional inlining, present
      {"02" + N + T + "02", 12},                                     // its presence byte
      {"02" + N + T + "0003", 13},                                   // phases after it
      {"04" + c0 + "00" + c0 + E + E + "03", 1 + 8 + 1 + 8 + 9 + 9}, // phases of a rule
      {"0503" + E, 1},                                               // annotation target
      {"07" + c0 + "02", 9},                                         // the optional name's presence byte
  };
  for (const auto& c : cases) EXPECT_TRUE(failsAt(binaryPragma, c.bytes, c.offset, invalidTag)) << c.bytes;
  EXPECT_TRUE(failsAt(binaryPatSynDir, "03", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryPatSynDir, "02" + c1 + c0 + "02", 1 + 8 + 8, invalidTag)); // a clause's body
}

// The integer of tag 6 and the count of tag 7's name list, each written after the tag and asking for 8 free bytes.
TEST(PragmaRequests, IntegerAndCountAfterTheTag) {
  EXPECT_TRUE(asksFor(binaryPragma.put(Pragma(Pragma_6{7, "a"})), {8, 64}, {{8, 1}}));
  const auto listed = binaryPragma.put(Pragma(Pragma_7{{name()}, std::nullopt}));
  EXPECT_TRUE(asksFor(listed, {8, 64}, {{8, 1}}));
  // With 8 bytes free the name list's count is written in place; the name's own string count asks next.
  EXPECT_TRUE(asksFor(listed, {9, 64}, {{8, 9}}));
  // Phases 2 writes its integer after its own tag, inside the pragma.
  EXPECT_TRUE(
      asksFor(binaryPragma.put(Pragma(Pragma_0{name(), Inline::Inline, RuleMatch::ConLike, Phases(Phases_2{5})})),
              {14, 64}, {{8, 14}}));
}

TEST(PatSynDirRequests, ClauseCountAfterTheTag) {
  const auto put = binaryPatSynDir.put(PatSynDir(ExplBidir{{clause()}}));
  EXPECT_TRUE(asksFor(put, {8, 64}, {{8, 1}}));
  EXPECT_TRUE(asksFor(put, {9, 64}, {{8, 9}})); // the clause's pattern count
}

// One vector or more for each of the 9 constructors: the tag, then the fields in declaration order. A declaration
// field has exactly the bytes of the declaration's own put.
Rows<Info> results() {
  return {
      {Info_0{dec(), {}}, "00" + D + c0},
      {Info_0{dec8(), {dec(), dec8()}}, "00" + D8 + c2 + D + D8},
      {Info_1{name(), type(), nameY()}, "01" + N + T + NY},
      {Info_2{dec8()}, "02" + D8},
      {Info_2{Dec(Dec_13{Pragma(Pragma_1{nameY()})})}, "02" + std::string("0d01") + NY},
      {Info_3{dec(), {}}, "03" + D + c0},
      {Info_3{dec8(), {dec()}}, "03" + D8 + c1 + D},
      {Info_4{name(), 0, true}, "04" + N + countHex(0) + "01"},
      {Info_4{nameY(), -2, false}, "04" + NY + std::string(14, 'f') + "fe" + "00"},
      {Info_5{name(), type(), nameY()}, "05" + N + T + NY},
      {Info_6{name(), type17()}, "06" + N + T17},
      {Info_7{name(), type(), std::nullopt}, "07" + N + T + "00"},
      {Info_7{nameY(), type17(), dec8()}, "07" + NY + T17 + "01" + D8},
      {Info_8{nameY(), type()}, "08" + NY + T},
  };
}

Rows<AnnLookup> lookups() {
  return {
      {AnnLookup_0{moduleMp()}, "00" + MOD},
      {AnnLookup_0{Module{PkgName{""}, ModName{"\xc3\xa9"}}}, "00" + c0 + c1 + "c3a9"},
      {AnnLookup_1{name()}, "01" + N},
  };
}

Rows<ModuleInfo> moduleInfos() {
  return {
      {ModuleInfo{}, c0},
      {ModuleInfo{{moduleMp(), Module{PkgName{"q"}, ModName{""}}}}, c2 + MOD + c1 + "71" + c0},
  };
}

TEST(InfoWire, EveryConstructorBothWaysAndCutAnywhere) { expectEveryConstructor(binaryInfo, results()); }
TEST(AnnLookupWire, EveryConstructorBothWaysAndCutAnywhere) { expectEveryConstructor(binaryAnnLookup, lookups()); }
TEST(ModuleInfoWire, NoTagThenTheModuleListBothWaysAndCutAnywhere) {
  expectEveryConstructor(binaryModuleInfo, moduleInfos());
}

// Module information is the module list alone: the same bytes as the module record's list.
TEST(ModuleInfoWire, SameBytesAsTheModuleList) {
  for (const auto& v : moduleInfos())
    EXPECT_EQ(hex(platform::bytes::toLazyByteString(astcodec::binaryModule.putList(v.value.f0))), hex(v.bytes.bytes));
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryModuleInfo.putList({ModuleInfo{}}))), hex(bytesOf(c1 + c0)));
}

// The front end's entry points run the same records.
TEST(InfoWire, ThroughTheFrontEnd) {
  for (const auto& v : results()) {
    EXPECT_EQ(hex(binaryfront::encode(binaryInfo, v.value)), hex(v.bytes.bytes));
    const auto decoded = binaryfront::decodeOrFail(binaryInfo, binaryfront::encode(binaryInfo, v.value));
    ASSERT_EQ(decoded.index(), 1u) << v.value;
    EXPECT_TRUE(std::get<1>(decoded).value == v.value) << v.value;
  }
}

TEST(ReificationReading, TagsBeyondEachCountFailAtTheirOffset) {
  EXPECT_TRUE(failsAt(binaryInfo, "09", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryInfo, "ff", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryInfo, "001a" + c0, 1, invalidTag));                  // the declaration
  EXPECT_TRUE(failsAt(binaryInfo, "00" + D + c1 + "1a", 1 + 9 + 8, invalidTag)); // one in the list
  EXPECT_TRUE(failsAt(binaryInfo, "021a", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryInfo, "07" + N + T + "02", 12, invalidTag)); // the optional declaration
  EXPECT_TRUE(failsAt(binaryInfo, "07" + N + T + "011a", 13, invalidTag));
  EXPECT_TRUE(failsAt(binaryInfo, "04" + N + countHex(0) + "02", 19, messages::invalidBool));
  EXPECT_TRUE(failsAt(binaryAnnLookup, "02", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryAnnLookup, "01" + c1 + "7805", 10, invalidTag)); // the name's flavour
}

// The integer of tag 4 follows the name; the boolean follows the integer.
TEST(InfoRequests, IntegerAndBooleanAfterTheName) {
  const auto put = binaryInfo.put(Info(Info_4{name(), 1, true}));
  EXPECT_TRUE(asksFor(put, {18, 64}, {{8, 11}}));
  EXPECT_TRUE(asksFor(put, {19, 64}, {{1, 19}}));
}

// A buffer that runs short inside the declaration of tag 0 resumes inside the declaration's writers; the list count
// that follows tests the free space on its own.
TEST(InfoRequests, ResumedInsideTheDeclarationThenTheListCount) {
  const auto put = binaryInfo.put(Info(Info_0{Dec(Dec_12{{type()}}), {}}));
  EXPECT_TRUE(asksFor(put, {2, 9, 64}, {{8, 2}, {8, 11}}));
  EXPECT_TRUE(asksFor(put, {2, 17, 64}, {{8, 2}})); // 8 bytes left after the declaration: no request
}

} // namespace
