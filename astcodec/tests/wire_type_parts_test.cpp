// Byte-exact vectors of the parts of declarations built from types: data constructors, foreign declarations,
// functional dependencies, rule binders, deriving strategies and clauses, family equations, result signatures and
// family heads. Every constructor, the nested sums read in place, input ending early, and the list requests.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "astcodec/tests/types_fixtures.h"

namespace {

using namespace astcodec::testing::types;

// The innermost constructor of the nested example: constructor 0 with no fields after its name.
Con con0() { return Con(Con_0{name(), {}}); }
// 19 bytes: the tag, a 10-byte name (count 8, character 1, flavour 1) and an empty count of 8. The
// offsets in the tests below are sums of these sizes.
const std::string C0 = "00" + N + c0;

TEST(ConWire, EveryConstructor) {
  // Fields follow the tag in declaration order, with no lengths between them. Constructor 2 holds
  // bare pairs, written B + T, while a list of pairs has a count in front. In the row for
  // constructor 3 the second 03 opens the nested value, whose two counts are zero and whose last
  // field is C0.
  expectPins<Con>(
      binaryCon,
      {
          {"0, no pairs", con0(), C0},
          {"0, one pair", Con_0{name(), {{bang(), type()}}}, "00" + N + c1 + B + T},
          {"1", Con_1{name(), {{nameB(), bang(), type17()}}}, "01" + N + c1 + NB + B + T17},
          {"2, two bare pairs", Con_2{{bang(), type()}, nameB(), {bang(), type17()}}, "02" + B + T + NB + B + T17},
          {"3, nested 3 in 3", Con_3{{binderS()}, {type()}, Con(Con_3{{}, {}, con0()})},
           "03" + c1 + BS + c1 + T + "03" + c0 + c0 + C0},
          {"4", Con_4{{name(), nameB()}, {{bang(), type()}}, type17()}, "04" + c2 + N + NB + c1 + B + T + T17},
          {"5", Con_5{{name()}, {{nameB(), bang(), type()}}, type17()}, "05" + c1 + N + c1 + NB + B + T + T17},
      });
  EXPECT_EQ(listHex<Con>(binaryCon, {}), hexOf(c0));
  // The list of pairs has the framework's bytes for a list of pairs, each pair the bytes of a bare pair.
  const std::vector<std::pair<Bang, Type>> pairs{{bang(), type()}};
  // Writes the vector straight through the framework's codec, with no Con around it. The result
  // must equal the tail of the one-pair row above, so the constructor's field and the framework's
  // list cannot drift apart.
  EXPECT_EQ(hex(platform::testing::written([&](platform::bytes::BufferWriter& w) {
              platform::stream::Codec<std::vector<std::pair<Bang, Type>>>::write(w, pairs);
            })),
            hexOf(c1 + B + T));
}

TEST(ConWire, DeepNesting) {
  Con nested = con0();
  std::string bytes = C0;
  // The nested constructor is the last field, so a level puts 17 bytes in front (the tag and two
  // empty counts) and nothing behind. After 100 levels the value takes 1700 + 19 = 1719 bytes.
  for (int level = 0; level < 100; ++level) {
    nested = Con(Con_3{{}, {}, nested});
    bytes = "03" + c0 + c0 + bytes;
  }
  EXPECT_TRUE(pinsBytes(binaryCon, nested, bytes));
}

TEST(ConWire, Rejects) {
  EXPECT_TRUE(failsAt(binaryCon, "06", 0, invalidTag));
  // The tag and two empty counts take 1 + 8 + 8 = 17 bytes. The next line goes one level deeper,
  // to 34. The failure is at the innermost bad tag, not at the start of the value around it.
  EXPECT_TRUE(failsAt(binaryCon, "03" + c0 + c0 + "06", 17, invalidTag));
  EXPECT_TRUE(failsAt(binaryCon, "03" + c0 + c0 + "03" + c0 + c0 + "06", 34, invalidTag));
  // The strictness annotation's two enumerations, and the type after them.
  EXPECT_TRUE(failsAt(binaryCon, "02 03", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryCon, "02 00 03", 2, invalidTag));
  // Type tags end at 1b, so 1c is the first without a constructor. It stands after the tag and the
  // two bytes of B, at offset 3.
  EXPECT_TRUE(failsAt(binaryCon, "02" + B + "1c", 3, invalidTag));
  // The bad byte is the flag of a binder inside the first list, where 00 and 01 are the valid
  // values. Tag and count take 9 bytes, the binder's own tag and name 11, which gives offset 20.
  EXPECT_TRUE(failsAt(binaryCon, "03" + c1 + "00" + N + "02", 20, invalidTag));
  for (const std::string& bytes :
       {"01" + N + c1 + NB + B + T17, "02" + B + T + NB + B + T17, "03" + c1 + BS + c1 + T + "03" + c0 + c0 + C0,
        "04" + c2 + N + NB + c1 + B + T + T17})
    EXPECT_TRUE(failsAtEveryCut(binaryCon, bytes)) << bytes;
}

TEST(ForeignWire, EveryConstructor) {
  // The string's count is in characters, not bytes: the last row has count 2 and five bytes, c3a9
  // and then e282ac. Constructor 1 has no safety byte, so its string starts one byte earlier than
  // in constructor 0.
  expectPins<Foreign>(
      binaryForeign,
      {
          {"0, CCall Unsafe", Foreign_0{Callconv::CCall, Safety::Unsafe, "", name(), type()}, "00 00 00" + c0 + N + T},
          {"0, JavaScript Interruptible", Foreign_0{Callconv::JavaScript, Safety::Interruptible, "ab", name(), type()},
           "00 04 02" + c2 + "6162" + N + T},
          {"1, CCall", Foreign_1{Callconv::CCall, "", name(), type()}, "01 00" + c0 + N + T},
          {"1, JavaScript, characters beyond ASCII",
           Foreign_1{Callconv::JavaScript, "\xc3\xa9\xe2\x82\xac", name(), type17()},
           "01 04" + c2 + "c3a9 e282ac" + N + T17},
      });
}

// Each enumeration byte inside a foreign declaration is the declaration index, the byte of the enumeration's own put.
TEST(ForeignWire, EnumerationsInPlace) {
  // Five conventions alone, and five with three safeties, make 5 + 15 = 20 values.
  for (int cc = 0; cc < 5; ++cc) {
    const auto callconv = static_cast<Callconv>(cc);
    const std::string ccByte = hex(std::vector<platform::bytes::Byte>{static_cast<platform::bytes::Byte>(cc)});
    // An ASSERT, because ccByte is built from the index and becomes part of the expected bytes
    // below. If the enumeration's own put disagreed, the later comparisons would no longer show
    // what this test is about.
    ASSERT_EQ(putHex(binaryCallconv, callconv), ccByte);
    EXPECT_TRUE(pinsBytes(binaryForeign, Foreign(Foreign_1{callconv, "", name(), type()}), "01" + ccByte + c0 + N + T));
    for (int s = 0; s < 3; ++s) {
      const auto safety = static_cast<Safety>(s);
      const std::string sByte = hex(std::vector<platform::bytes::Byte>{static_cast<platform::bytes::Byte>(s)});
      ASSERT_EQ(putHex(binarySafety, safety), sByte);
      EXPECT_TRUE(pinsBytes(binaryForeign, Foreign(Foreign_0{callconv, safety, "", name(), type()}),
                            "00" + ccByte + sByte + c0 + N + T));
    }
  }
}

TEST(ForeignWire, Rejects) {
  EXPECT_TRUE(failsAt(binaryForeign, "02", 0, invalidTag));
  // 05 is one past the last convention. The convention follows the tag in both constructors, so
  // both fail at offset 1.
  EXPECT_TRUE(failsAt(binaryForeign, "00 05", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryForeign, "01 05", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryForeign, "00 00 03", 2, invalidTag));
  // Tag, convention, empty string count and name come before the type: 1 + 1 + 8 + 10 = 20.
  EXPECT_TRUE(failsAt(binaryForeign, "01 00" + c0 + N + "1c", 20, invalidTag));
  EXPECT_TRUE(
      failsAtEveryCut(binaryForeign, "00 04 02" + c2 + "6162" + N + T, Reads::of({{1, 1, 1, 8, 1, 1}, rN, {1}})));
  // A character is one read whatever its length, here 2 and then 3 bytes. A cut between e2 and 82
  // therefore fails at offset 12, where that character starts.
  EXPECT_TRUE(
      failsAtEveryCut(binaryForeign, "01 04" + c2 + "c3a9 e282ac" + N + T17, Reads::of({{1, 1, 8, 2, 3}, rN, {1}})));
}

TEST(SmallPartsWire, FunctionalDependencies) {
  // There is no tag, so the first byte already belongs to the first list's count. Two empty lists
  // take 16 bytes.
  expectPins<FunDep>(binaryFunDep, {
                                       {"two empty lists", FunDep{}, c0 + c0},
                                       {"[a] and [b, a]", FunDep{{name()}, {nameB(), name()}}, c1 + N + c2 + NB + N},
                                   });
  // Both names have the same read sizes, so rN stands for N and for NB.
  EXPECT_TRUE(failsAtEveryCut(binaryFunDep, c1 + N + c2 + NB + N, Reads::of({{8}, rN, {8}, rN, rN})));
}

TEST(SmallPartsWire, RuleBinders) {
  expectPins<RuleBndr>(binaryRuleBndr, {
                                           {"0", RuleBndr_0{name()}, "00" + N},
                                           {"1", RuleBndr_1{name(), type17()}, "01" + N + T17},
                                       });
  EXPECT_TRUE(failsAt(binaryRuleBndr, "02", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryRuleBndr, "01" + N + "1c", 11, invalidTag));
  EXPECT_TRUE(failsAtEveryCut(binaryRuleBndr, "01" + N + T17, Reads::of({{1}, rN, {1}})));
}

TEST(SmallPartsWire, DerivingStrategiesAndClauses) {
  expectPins<DerivStrategy>(binaryDerivStrategy, {
                                                     {"0", DerivStrategy_0{}, "00"},
                                                     {"1", DerivStrategy_1{}, "01"},
                                                     {"2", DerivStrategy_2{}, "02"},
                                                     {"3", DerivStrategy_3{type()}, "03" + T},
                                                 });
  // The first byte says whether a strategy follows, and the strategy then has its own tag. In 01
  // 03 the 01 is the presence byte and the 03 is the strategy's constructor, which puts a type
  // before the list count.
  expectPins<DerivClause>(
      binaryDerivClause,
      {
          {"no strategy, no types", DerivClause{}, "00" + c0},
          {"strategy 1, one type", DerivClause{DerivStrategy(DerivStrategy_1{}), {type()}}, "01 01" + c1 + T},
          {"strategy 3, no types", DerivClause{DerivStrategy(DerivStrategy_3{type17()}), {}}, "01 03" + T17 + c0},
      });
  EXPECT_TRUE(failsAt(binaryDerivStrategy, "04", 0, invalidTag));
  // 02 is a valid strategy tag, but offset 0 holds the presence byte, which is 00 or 01. In the
  // next line the presence byte is good and the bad strategy tag is at offset 1.
  EXPECT_TRUE(failsAt(binaryDerivClause, "02", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryDerivClause, "01 04", 1, invalidTag));
  // This clause has both a type in its strategy and an element in its list, which none of the rows
  // above combine, so the cuts reach both.
  EXPECT_TRUE(failsAtEveryCut(binaryDerivClause, "01 03" + T17 + c1 + T, Reads{1, 1, 1, 8, 1}));
}

TEST(SmallPartsWire, FamilyEquations) {
  // An absent binder list and an empty one are different values and must stay apart on the wire:
  // 00 + T + T17 is 3 bytes, 01 + c0 + T + T17 is 11. Two equal types are written out twice, with
  // no sharing.
  expectPins<TySynEqn>(
      binaryTySynEqn,
      {
          {"no binder list", TySynEqn{std::nullopt, type(), type17()}, "00" + T + T17},
          {"no binder list, one type twice", TySynEqn{std::nullopt, type(), type()}, "00" + T + T},
          {"empty binder list, one type twice", TySynEqn{std::vector<TyVarBndr<Unit>>{}, type(), type()},
           "01" + c0 + T + T},
          {"empty binder list", TySynEqn{std::vector<TyVarBndr<Unit>>{}, type(), type17()}, "01" + c0 + T + T17},
          {"one binder", TySynEqn{std::vector<TyVarBndr<Unit>>{binderU()}, type(), type17()}, "01" + c1 + BU + T + T17},
      });
  EXPECT_TRUE(failsAt(binaryTySynEqn, "02", 0, invalidTag));
  // The presence byte and the count take 9 bytes, so offset 9 is the first binder's tag, where 00
  // and 01 are valid.
  EXPECT_TRUE(failsAt(binaryTySynEqn, "01" + c1 + "02", 9, invalidTag));
  EXPECT_TRUE(failsAtEveryCut(binaryTySynEqn, "01" + c1 + BU + T + T17, Reads::of({{1, 8}, rBinder, {1, 1}})));
}

TEST(SmallPartsWire, ResultSignaturesAndFamilyHeads) {
  expectPins<FamilyResultSig>(binaryFamilyResultSig, {
                                                         {"NoSig", NoSig{}, "00"},
                                                         {"KindSig", KindSig{type()}, "01" + T},
                                                         {"TyVarSig", TyVarSig{binderU()}, "02" + BU},
                                                     });
  // A head has no tag of its own. After the name and binders, the bytes 00 01 are two separate
  // things: the signature's constructor NoSig, then the presence byte of the annotation.
  expectPins<TypeFamilyHead>(
      binaryTypeFamilyHead,
      {
          {"no binders, NoSig, no annotation", TypeFamilyHead{name(), {}, NoSig{}, std::nullopt}, N + c0 + "00 00"},
          {"the head's own name annotated", TypeFamilyHead{name(), {}, NoSig{}, InjectivityAnn{name(), {}}},
           N + c0 + "00 01" + N + c0},
          {"KindSig, no annotation", TypeFamilyHead{name(), {}, KindSig{type()}, std::nullopt},
           N + c0 + "01" + T + "00"},
          {"a binder, TyVarSig, annotation with an empty list",
           TypeFamilyHead{name(), {binderU()}, TyVarSig{binderU()}, InjectivityAnn{nameB(), {}}},
           N + c1 + BU + "02" + BU + "01" + NB + c0},
          {"annotation with a list", TypeFamilyHead{name(), {}, NoSig{}, InjectivityAnn{nameB(), {name()}}},
           N + c0 + "00 01" + NB + c1 + N},
      });
  // The signature inside a head has the bytes of its own put.
  for (const FamilyResultSig& sig : {FamilyResultSig(NoSig{}), FamilyResultSig(KindSig{type17()})}) {
    const std::string own = putHex(binaryFamilyResultSig, sig);
    EXPECT_TRUE(pinsBytes(binaryTypeFamilyHead, TypeFamilyHead{name(), {}, sig, std::nullopt}, N + c0 + own + "00"));
  }
  EXPECT_TRUE(failsAt(binaryFamilyResultSig, "03", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryFamilyResultSig, "", 0, endOfInput));
  // The name's 10 bytes and the empty count's 8 put the signature's tag at 18. In the next line
  // NoSig takes that one byte, so the bad presence byte is at 19.
  EXPECT_TRUE(failsAt(binaryTypeFamilyHead, N + c0 + "03", 18, invalidTag));
  EXPECT_TRUE(failsAt(binaryTypeFamilyHead, N + c0 + "00 02", 19, invalidTag));
  EXPECT_TRUE(failsAtEveryCut(binaryTypeFamilyHead, N + c1 + BU + "02" + BU + "01" + NB + c1 + N,
                              Reads::of({rN, {8}, rBinder, {1}, rBinder, {1}, rN, {8}, rN})));
}

TEST(SmallPartsWire, DerivingStrategiesInAList) {
  // Strategies 0 to 2 take one byte each in a list.
  const std::vector<DerivStrategy> strategies{DerivStrategy_0{}, DerivStrategy_2{}, DerivStrategy_3{type()}};
  EXPECT_EQ(listHex(binaryDerivStrategy, strategies), hexOf(countHex(3) + "00 02 03" + T));
}

// Writing resumes inside nested values: the innermost count of nested data constructors, the safety byte after
// the calling convention.
TEST(SmallPartsWire, RequestsInsideNestedValues) {
  // Before the innermost count come 1 + 8 + 8 bytes of the outer constructor and 1 + 10 of the
  // inner tag and name, 28 in all. A buffer of 35 has 7 left, one too few, so 8 are requested; a
  // buffer of 36 is filled exactly. In the foreign declaration, tag and convention fill the 2-byte
  // buffer, and a 10-byte buffer has 7 left after the safety, again one short of a count.
  expectRequests({
      {"count of the nested constructor", binaryCon.put(Con_3{{}, {}, con0()}), {35, 64}, {{8, 28}}},
      {"count of the nested constructor, 8 free", binaryCon.put(Con_3{{}, {}, con0()}), {36, 64}, {}},
      {"safety after the calling convention",
       binaryForeign.put(Foreign_0{Callconv::Prim, Safety::Safe, "", name(), type()}),
       {2, 64},
       {{1, 2}}},
      {"string count after the safety",
       binaryForeign.put(Foreign_0{Callconv::Prim, Safety::Safe, "", name(), type()}),
       {10, 64},
       {{8, 3}}},
  });
}

} // namespace
