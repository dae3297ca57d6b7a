// The one list form of every syntax-tree type whose list writer this family's codec holds: the count as 8 bytes
// big-endian, then each element exactly as its type's put writes it; the count asks for 8 free bytes where it stands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "astcodec/tests/terms_fixtures.h"
#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace {

using namespace astcodec::testing::terms;
using namespace astcodec;
using platform::bytes::Byte;
using platform::testing::flat;

// The builders of one type's list form and a read of the two-value list, for the checks below.
struct ListForm {
  platform::bytes::Builder empty, first, second, both;
  std::function<bool(platform::stream::Reader&)> readsBack;
};

// The list of two different values, checked against the count and the elements as each put writes them alone; read
// back through the framework's list reader; written into buffers that leave 7 and 8 bytes for the count.
void checkListForm(const char* type, const ListForm& form) {
  SCOPED_TRACE(type);
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(form.empty)), hexOf(c0));
  std::vector<Byte> expected = bytesOf(c2);
  for (const auto* one : {&form.first, &form.second}) {
    const auto bytes = flat(platform::bytes::toLazyByteString(*one));
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(form.both)), hex(expected));
  platform::stream::Reader reader(platform::testing::whole(expected));
  EXPECT_TRUE(form.readsBack(reader));
  EXPECT_EQ(reader.offset(), static_cast<std::int64_t>(expected.size()));

  const auto seven = runScheduled({7, 4096}, form.both);
  ASSERT_FALSE(seven.requests.empty());
  EXPECT_EQ(seven.requests.front(), (BufferRequest{8, 0}));
  EXPECT_EQ(hex(seven.bytes), hex(expected));
  const auto eight = runScheduled({8, 4096}, form.both);
  for (const BufferRequest& request : eight.requests) EXPECT_GE(request.position, 8u);
  EXPECT_EQ(hex(eight.bytes), hex(expected));
}

template <class T> void checkListForm(const char* type, const Binary<T>& record, const T& a, const T& b) {
  const std::vector<T> list{a, b};
  checkListForm(type, ListForm{record.putList({}), record.put(a), record.put(b), record.putList(list),
                               [&list](platform::stream::Reader& reader) {
                                 return platform::stream::Codec<std::vector<T>>::read(reader) == list;
                               }});
}

Module module() { return Module{PkgName{"p"}, ModName{"M"}}; }
const platform::stream::TypeRep typeRep{"p", "M", "T", {}};

TEST(ListForm, EveryTypeOfTheFamily) {
  checkListForm("Stmt", binaryStmt, stmt(), Stmt(Stmt_4{}));
  checkListForm("Dec", binaryDec, dec(), Dec(Dec_0{name(), {clause()}}));
  checkListForm("Clause", binaryClause, clause(), Clause{{pat()}, Body(Body_0{}), {dec()}});
  checkListForm("Match", binaryMatch, match(), Match{Pat(Pat_1{name()}), Body(Body_0{}), {dec()}});
  checkListForm("Loc", binaryLoc, Loc{"a", "b", "c", {1, 2}, {3, 4}}, Loc{});
  checkListForm("PkgName", binaryPkgName, PkgName{"p"}, PkgName{""});
  checkListForm("NameSpace", binaryNameSpace, NameSpace::VarName, NameSpace::TcClsName);
  checkListForm("NameFlavour", binaryNameFlavour, NameFlavour(NameFlavour_0{}),
                NameFlavour(NameFlavour_4{NameSpace::DataName, PkgName{"p"}, ModName{"M"}}));
  checkListForm("TyLit", binaryTyLit, TyLit(TyLit_2{0x20AC}), TyLit(TyLit_1{"s"}));
  checkListForm("Phases", binaryPhases, Phases(Phases_0{}), Phases(Phases_1{7}));
  checkListForm("RuleMatch", binaryRuleMatch, RuleMatch::ConLike, RuleMatch::FunLike);
  checkListForm("Safety", binarySafety, Safety::Unsafe, Safety::Interruptible);
  checkListForm("Callconv", binaryCallconv, Callconv::CCall, Callconv::JavaScript);
  checkListForm("SourceUnpackedness", binarySourceUnpackedness, SourceUnpackedness::NoSourceUnpackedness,
                SourceUnpackedness::SourceUnpack);
  checkListForm("SourceStrictness", binarySourceStrictness, SourceStrictness::SourceStrictness_0,
                SourceStrictness::SourceStrictness_2);
  checkListForm("DecidedStrictness", binaryDecidedStrictness, DecidedStrictness::DecidedStrictness_0,
                DecidedStrictness::DecidedStrictness_2);
  checkListForm("FixityDirection", binaryFixityDirection, FixityDirection::FixityDirection_0,
                FixityDirection::FixityDirection_2);
  checkListForm("Fixity", binaryFixity, Fixity{9, FixityDirection::FixityDirection_1},
                Fixity{-1, FixityDirection::FixityDirection_0});
  checkListForm("OccName", binaryOccName, OccName{"x"}, OccName{"\xc3\xa9"});
  checkListForm("AnnTarget", binaryAnnTarget, AnnTarget(ModuleAnnotation{}), AnnTarget(ValueAnnotation{name()}));
  checkListForm("Foreign", binaryForeign, Foreign(Foreign_0{Callconv::CCall, Safety::Safe, "s", name(), type()}),
                Foreign(Foreign_1{Callconv::Prim, "", name(), type()}));
  checkListForm("AnnLookup", binaryAnnLookup, AnnLookup(AnnLookup_0{module()}), AnnLookup(AnnLookup_1{name()}));
  checkListForm("ModuleInfo", binaryModuleInfo, ModuleInfo{}, ModuleInfo{{module()}});
  checkListForm("FamilyResultSig", binaryFamilyResultSig, FamilyResultSig(NoSig{}), FamilyResultSig(KindSig{type()}));
  checkListForm("TypeFamilyHead", binaryTypeFamilyHead, TypeFamilyHead{name(), {}, FamilyResultSig(NoSig{}), {}},
                TypeFamilyHead{name(), {}, FamilyResultSig(KindSig{type()}), InjectivityAnn{name(), {}}});
  checkListForm("PatSynArgs", binaryPatSynArgs, PatSynArgs(PrefixPatSyn{{name()}}),
                PatSynArgs(InfixPatSyn{name(), name()}));
  checkListForm("DocLoc", binaryDocLoc, DocLoc(DocLoc_0{}), DocLoc(DocLoc_2{name(), 3}));
  checkListForm("Serialized", binarySerialized, Serialized{typeRep, {}}, Serialized{typeRep, {1, 2}});
  checkListForm("Bytes", binaryBytes, Bytes(platform::bytes::ByteString({1, 2, 3}), 1, 2),
                Bytes(platform::bytes::ByteString({})));
  checkListForm("Lit", binaryLit, Lit(Lit_0{U'A'}), Lit(Lit_2{Integer(5)}));
  checkListForm("Range", binaryRange, Range(Range_0{exp()}), Range(Range_3{exp(), exp29(), expA()}));
  checkListForm("Body", binaryBody, Body(Body_1{exp()}), Body(Body_0{}));
  checkListForm("PatSynDir", binaryPatSynDir, PatSynDir(Unidir{}), PatSynDir(ExplBidir{{clause()}}));
  checkListForm("Pragma", binaryPragma, Pragma(Pragma_6{-1, ""}), Pragma(Pragma_7{{name()}, std::nullopt}));
  checkListForm("Info", binaryInfo, Info(Info_4{name(), 1, true}), Info(Info_8{name(), type()}));
}

TEST(ListForm, ExamplesOfTheCount) {
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryNameSpace.putList({NameSpace::VarName, NameSpace::TcClsName}))),
            hexOf("0000000000000002 00 02"));
  const std::vector<Role> many(300, Role::Role_1);
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryRole.putList(many))).substr(0, 23), hexOf("000000000000012c"));
  // The same list builder run twice writes the same bytes.
  const auto builder = binaryStmt.putList({stmt(), Stmt(Stmt_4{{stmt()}})});
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(builder)), hexOf(c2 + S + "04" + c1 + S));
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(builder)), hexOf(c2 + S + "04" + c1 + S));
  // A list field of a nested value has the bytes of the same list written alone.
  const std::vector<Clause> clauses{clause(), clause()};
  const auto alone = hex(platform::bytes::toLazyByteString(binaryClause.putList(clauses)));
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryExp.put(Exp(Exp_10{clauses})))), hexOf("0a") + " " + alone);
}

// The count is written before any element, so when writing an element fails, the count and the elements before it
// are already in the output.
TEST(ListForm, AFailingElementComesAfterTheCountAndTheElementsBeforeIt) {
  const std::vector<Exp> list{exp(), exp29(), Exp(Exp_28{"\xff"})};
  platform::bytes::ScheduledDriver driver({4096});
  platform::bytes::BufferWriter w(driver, driver.start());
  EXPECT_THROW(binaryExp.putList(list).run(w), std::invalid_argument);
  const std::string before = hex(driver.finish(w.position()));
  EXPECT_EQ(before.substr(0, hexOf(countHex(3) + E + E29).size()), hexOf(countHex(3) + E + E29));
}

} // namespace
