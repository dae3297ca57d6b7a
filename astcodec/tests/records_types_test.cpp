// The records of types, binders, data constructors and their annotations over generated values, and
// the record function of binders.
#include "astcodec/tests/record_checks.h"

namespace {

using namespace astcodec;
using namespace astcodec::testing;

// Counts how often forEachRecordOf calls back for the family; the record and its name are ignored.
// A family check that never reached some type would still pass, so this count is compared with the
// family's own.
template <class Family> std::size_t recordsVisited() {
  std::size_t visited = 0;
  forEachRecordOf<Family>([&visited](const auto&, const char*) { ++visited; });
  return visited;
}

TEST(Records, FamilyChecksRunOverEveryTypeOfTheFamily) {
  EXPECT_EQ(recordsVisited<LiteralTypes>(), LiteralTypes::count);
  EXPECT_EQ(recordsVisited<TypeTypes>(), TypeTypes::count);
  EXPECT_EQ(recordsVisited<ExpressionTypes>(), ExpressionTypes::count);
  EXPECT_EQ(recordsVisited<DeclarationTypes>(), DeclarationTypes::count);
}

TEST(TypeRecords, RoundTripUnderEveryChunking) { everyRecordRoundTrips<TypeTypes>(); }

TEST(TypeRecords, ListsAreTheCountThenEachElement) { everyRecordKeepsTheListForm<TypeTypes>(); }

TEST(TypeRecords, SumsRejectTagsFromTheirConstructorCount) { everySumRejectsTagsFromItsConstructorCount<TypeTypes>(); }

// The flag's record is a template argument, so it has to be a compile-time constant.
inline constexpr auto binderOverSpecificity = binaryTyVarBndr<binarySpecificity>();
inline constexpr auto binderOverUnit = binaryTyVarBndr<binaryUnit>();

TEST(TypeRecords, BinderRecordFunctionMatchesTheStaticBinderRecords) {
  RandomValueGenerator values = generator(7);
  for (int i = 0; i < 20; ++i) {
    const auto specified = sample<syntax::TyVarBndr<syntax::Specificity>>(values, 2);
    EXPECT_EQ(hex(encode(binderOverSpecificity, specified)), hex(encode(binaryTyVarBndrSpecificity, specified)));
    // The bytes come from the static record and the reader from the function's, so reading is
    // tested on bytes that the function's own put did not make.
    EXPECT_TRUE(readsAs(binderOverSpecificity, encode(binaryTyVarBndrSpecificity, specified), specified));
    const auto unit = sample<syntax::TyVarBndr<syntax::Unit>>(values, 2);
    EXPECT_EQ(hex(encode(binderOverUnit, unit)), hex(encode(binaryTyVarBndrUnit, unit)));
    EXPECT_TRUE(readsAs(binderOverUnit, encode(binaryTyVarBndrUnit, unit), unit));
    const std::vector list{unit, unit};
    // putList is a separate member of Binary, so matching put bytes say nothing about it. Two
    // elements also cover what follows the first one.
    EXPECT_EQ(hex(platform::bytes::toLazyByteString(binderOverUnit.putList(list))),
              hex(platform::bytes::toLazyByteString(binaryTyVarBndrUnit.putList(list))));
  }
}

// A flag record made elsewhere may fill only put, get and putList; binders over it write the flag
// through its put.
inline constexpr Binary<syntax::Specificity> specificityWithoutWriters{binarySpecificity.put, binarySpecificity.get,
                                                                       binarySpecificity.putList, nullptr, nullptr};
inline constexpr auto binderOverBareRecord = binaryTyVarBndr<specificityWithoutWriters>();

TEST(TypeRecords, BinderOverARecordWithoutDirectWritersWritesTheFlagThroughPut) {
  using syntax::TyVarBndr;
  const syntax::Name a{syntax::OccName{"a"}, syntax::NameFlavour_0{}};
  // Ten bytes: the character count 1 as eight big-endian bytes, 61 for 'a', and 00 for the
  // flavour's tag.
  const std::string name = "00 00 00 00 00 00 00 01 61 00";
  const TyVarBndr<syntax::Specificity> plain(
      syntax::TyVarBndr_0<syntax::Specificity>{a, syntax::Specificity::InferredSpec});
  const TyVarBndr<syntax::Specificity> kinded(
      syntax::TyVarBndr_1<syntax::Specificity>{a, syntax::Specificity::SpecifiedSpec, syntax::Type(syntax::Type_16{})});
  // Tag, name, flag; the kinded binder then its kind (the field-less type constructor 16).
  const std::string plainBytes = "00 " + name + " 01";
  // Thirteen bytes: tag 01, the ten of the name, 00 for SpecifiedSpec and hex 10 for type 16. The
  // two values differ in both constructor and flag, so each tag and each flag value is seen once.
  const std::string kindedBytes = "01 " + name + " 00 10";
  EXPECT_EQ(hex(encode(binderOverBareRecord, plain)), hex(bytesOf(plainBytes.c_str())));
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binderOverBareRecord.put(kinded))),
            hex(bytesOf(kindedBytes.c_str())));
  // The count takes eight bytes and the elements follow with nothing between them: 8 + 12 + 13 =
  // 33 bytes.
  const std::string listBytes = "00 00 00 00 00 00 00 02 " + plainBytes + " " + kindedBytes;
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binderOverBareRecord.putList({plain, kinded}))),
            hex(bytesOf(listBytes.c_str())));
  // Reading uses get, which the bare record does fill, and starts from the handwritten text rather
  // than from encoded output.
  EXPECT_TRUE(readsAs(binderOverBareRecord, kindedBytes, kinded));
}

} // namespace
