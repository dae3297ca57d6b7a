// Pragmas and pattern-synonym directions on the wire: every constructor's bytes both ways, their small sum fields
// (inlining, rule matching, phases, annotation targets) read in place, input ending anywhere, and the buffer requests
// of the fields that store bytes themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astcodec/tests/decls_fixtures.h"

namespace {

using namespace astcodec::testing::decls;
using astcodec::binaryPatSynDir;
using astcodec::binaryPragma;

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

} // namespace
