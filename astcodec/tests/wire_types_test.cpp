// Byte-exact vectors of the type family: types and type-variable binders, then the parts of declarations built from
// types (data constructors, foreign declarations, functional dependencies, rule binders, deriving strategies and
// clauses, family equations, result signatures and family heads). Every constructor, what the readers reject (the
// nested sums read in place), where input that ends early fails, and the buffer requests of the steps that store
// bytes themselves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "astcodec/tests/types_fixtures.h"

namespace {

using namespace astcodec::testing::types;

TEST(TypeWire, EveryConstructor) {
  // type() and type17() are different one-byte types, so a writer that swapped two type fields
  // would produce other bytes. The value 0x0102030405060708 has eight different bytes and shows a
  // wrong byte order at once. In 19 00 0000000005 the 19 is the type's tag, the 00 is the
  // literal's, and the last five bytes are the integer: a form byte and a 4-byte value.
  const platform::testing::Rows<Type> cases = {
      {Type_0{{binderS()}, {type()}, type17()}, "00" + c1 + BS + c1 + T + T17, "0, binder, type, type"},
      {Type_0{{}, {}, type()}, "00" + c0 + c0 + T, "0, empty lists"},
      {Type_1{{binderU()}, type17()}, "01" + c1 + BU + T17, "1"},
      {Type_2{type(), type17()}, "02" + T + T17, "2"},
      {Type_3{type(), type17()}, "03" + T + T17, "3"},
      {Type_4{type(), type17()}, "04" + T + T17, "4"},
      {Type_5{name()}, "05" + N, "5"},
      {Type_6{name()}, "06" + N, "6"},
      {Type_7{name()}, "07" + N, "7"},
      {Type_8{type(), name(), type17()}, "08" + T + N + T17, "8"},
      {Type_9{type(), name(), type17()}, "09" + T + N + T17, "9"},
      {Type_10{type(), name(), type17()}, "0a" + T + N + T17, "10"},
      {Type_11{type(), name(), type17()}, "0b" + T + N + T17, "11"},
      {Type_12{type()}, "0c" + T, "12"},
      {Type_13{2}, "0d 0000000000000002", "13"},
      {Type_14{0}, "0e 0000000000000000", "14"},
      {Type_15{0x0102030405060708}, "0f 0102030405060708", "15"},
      {Type_16{}, "10", "16"},
      {Type_17{}, "11", "17"},
      {Type_18{}, "12", "18"},
      {Type_19{}, "13", "19"},
      {Type_20{-1}, "14 ffffffffffffffff", "20"},
      {Type_21{}, "15", "21"},
      {Type_22{}, "16", "22"},
      {Type_23{}, "17", "23"},
      {Type_24{}, "18", "24"},
      {Type_25{TyLit(TyLit_0{Integer(5)})}, "19 00 0000000005", "25, integer"},
      {Type_25{TyLit(TyLit_1{"ab"})}, "19 01" + c2 + "6162", "25, string"},
      {Type_25{TyLit(TyLit_2{0x20AC})}, "19 02 e282ac", "25, character"},
      {Type_26{}, "1a", "26"},
      {Type_27{"ab", type()}, "1b" + c2 + "6162" + T, "27"},
      {Type_27{"", type()}, "1b" + c0 + T, "27, empty string"},
  };
  // The tags run from 00 to 1b. The table is written by hand, and pinsRows can test just the rows
  // that are there, so this check is what notices a constructor without one.
  EXPECT_TRUE(platform::testing::coversEveryTag(cases, 28));
  pinsRows(binaryType, cases);
}

TEST(TypeWire, TypeLiteralFieldHasTheLiteralsOwnBytes) {
  for (const TyLit& lit : {TyLit(TyLit_0{Integer(-1)}), TyLit(TyLit_1{""}), TyLit(TyLit_2{U'A'})}) {
    // The expected bytes come from the literal's own record, not from a fixed string. This test is
    // about the wrapping alone: the type adds 19 in front, with no length and no end marker. The
    // literal's encoding itself is pinned in the table above.
    const std::string own = putHex(binaryTyLit, lit);
    EXPECT_TRUE(pinsBytes(binaryType, Type(Type_25{lit}), "19" + own)) << own;
  }
}

TEST(TypeWire, ListsOfTypes) {
  EXPECT_EQ(listHex<Type>(binaryType, {}), hexOf(c0));
  // Elements of different sizes: 8 bytes of count, two one-byte types and a two-byte one, 12 in
  // all. An element's end follows from its tag and fields, since no length is written.
  EXPECT_EQ(listHex<Type>(binaryType, {type(), type17(), Type(Type_12{type()})}),
            hexOf(countHex(3) + T + T17 + "0c" + T));
}

// Each level of nesting adds its tag and nothing else.
TEST(TypeWire, DeepNesting) {
  Type nested = type();
  std::string bytes = T;
  // The inner type is the one field of Type_12, so 200 levels are 200 bytes of 0c before the
  // innermost type, 201 bytes in all.
  for (int level = 0; level < 200; ++level) {
    nested = Type(Type_12{nested});
    bytes = "0c" + bytes;
  }
  EXPECT_TRUE(pinsBytes(binaryType, nested, bytes));
  Type applied = type();
  bytes = T;
  // Here the nesting is in the first of two fields, so the bytes grow at both ends. The reader
  // meets 50 tags, then the innermost type, then 50 second fields: 1 + 2 * 50 = 101 bytes.
  for (int level = 0; level < 50; ++level) {
    applied = Type(Type_2{applied, type17()});
    bytes = "02" + bytes + T17;
  }
  EXPECT_TRUE(pinsBytes(binaryType, applied, bytes));
}

TEST(TypeWire, TagsOutOfRangeFailAtTheirOwnOffset) {
  // 1c is the first value past the last tag, and ff is the largest a byte can hold.
  EXPECT_TRUE(failsAt(binaryType, "1c", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryType, "ff", 0, invalidTag));
  // Nested types, the literal of constructor 25, and the binders of constructor 0 are read in place.
  EXPECT_TRUE(failsAt(binaryType, "02 10 1c", 2, invalidTag));
  // Two good levels of Type_12 come first, so the bad tag is at offset 2 and the offset tells
  // which level failed.
  EXPECT_TRUE(failsAt(binaryType, "0c 0c 1c", 2, invalidTag));
  // Literal tags run from 00 to 02. The 19 before it is good, so the failure is at the literal's
  // tag and not at the type's.
  EXPECT_TRUE(failsAt(binaryType, "19 03", 1, invalidTag));
  // The tag and the count take 9 bytes, which puts the first binder's tag at offset 9.
  EXPECT_TRUE(failsAt(binaryType, "00" + c1 + "02", 9, invalidTag));
  // The binders of constructor 0 carry a flag byte after the name. Nine bytes come before the
  // binder, and its tag and name take 1 + 10, so the flag is at 20. Constructor 1, in the next
  // line, has binders whose unit flag takes no byte, so there the bad byte is the binder's tag.
  EXPECT_TRUE(failsAt(binaryType, "00" + c1 + "00" + N + "02", 20, invalidTag));
  EXPECT_TRUE(failsAt(binaryType, "01" + c1 + "02", 9, invalidTag));
}

TEST(TypeWire, InputEndingInsideAnyFieldFails) {
  // The read sizes of a case add up to the length of its input: 08 + T + N + T17 is 1 + 1 + 10 + 1
  // = 13 bytes. Splitting or joining reads in the reader moves the offsets at which cut input
  // fails, so these sizes must change with it. In the last case c3a9 is one character and one read
  // of 2 bytes.
  const std::pair<std::string, Reads> cases[] = {
      {"00" + c1 + BS + c1 + T + T17, Reads::of({{1, 8}, rBinder, {8, 1, 1}})},
      {"01" + c1 + BU + T17, Reads::of({{1, 8}, rBinder, {1}})},
      {"08" + T + N + T17, Reads::of({{1, 1}, rN, {1}})},
      {"14 ffffffffffffffff", {1, 8}},
      {"19 01" + c2 + "6162", {1, 1, 8, 1, 1}},
      {"1b" + c2 + "c3a9 62" + T, {1, 8, 2, 1, 1}},
  };
  for (const auto& [bytes, reads] : cases) EXPECT_TRUE(failsAtEveryCut(binaryType, bytes, reads)) << bytes;
  // Inside the literal's integer, the integer reader's own failure.
  EXPECT_TRUE(failsAtEveryCut(binaryType, "19 00 0000000005", platform::testing::Reads{1, 1, 1, 4},
                              platform::stream::messages::notEnoughBytes));
  // The 8-byte integer is read whole or not at all.
  EXPECT_TRUE(failsAt(binaryType, "0f 00000000000000", 1, endOfInput));
}

// The list count asks for 8 free bytes, after a tag too; the integer for 8; a literal's integer for 5 and its
// character for 4, inside the nested literal.
TEST(TypeWire, BufferRequests) {
  // One builder is run against two buffer plans. A first buffer of 7 bytes is one short of the
  // count and causes a request before anything is written; 8 bytes fit it exactly and cause none.
  const Builder emptyList = binaryType.putList({});
  EXPECT_TRUE(asksFor(emptyList, {7, 64}, {{8, 0}}));
  EXPECT_TRUE(asksFor(emptyList, {8, 64}, {}));
  EXPECT_EQ(listHex<Type>(binaryType, {}), hexOf(c0));

  // The second number of a request counts the bytes written so far. Type_0 with empty lists is a
  // tag, two counts and a type. A first buffer of 8 has 7 bytes left after the tag, so the first
  // count asks at 1. With 9 that count fits and the second asks at 9. With 17 both fit and the
  // type's byte asks at 17. In the nested row two tags leave 7 of 9 bytes, so the integer asks at
  // 2.
  asksForRows({
      {"count after the tag, 7 free", binaryType.put(Type_0{{}, {}, type()}), {8, 64}, {{8, 1}}},
      {"count after the tag, 8 free", binaryType.put(Type_0{{}, {}, type()}), {9, 64}, {{8, 9}}},
      {"both counts fit", binaryType.put(Type_0{{}, {}, type()}), {17, 64}, {{1, 17}}},
      {"integer", binaryType.put(Type_13{2}), {8, 64}, {{8, 1}}},
      {"integer inside a nested type", binaryType.put(Type_2{Type(Type_13{2}), type()}), {9, 64}, {{8, 2}}},
      {"string count after the tag", binaryType.put(Type_27{"", type()}), {8, 64}, {{8, 1}}},
  });
}

// Binders: the flag between the name and the type, written by the flag's own record.
TEST(BinderWire, EveryConstructorOfBothStaticRecords) {
  using S = TyVarBndr<Specificity>;
  using U = TyVarBndr<Unit>;
  // In 01 + N + 01 + T the two 01 bytes mean different things: the first is the binder's
  // constructor, the second the flag InferredSpec. The rows with 00 for one and 01 for the other
  // keep them from being confused.
  const Row<S> specified[] = {
      {S(TyVarBndr_0<Specificity>{name(), Specificity::SpecifiedSpec}), "00" + N + "00", "0, specified"},
      {S(TyVarBndr_0<Specificity>{name(), Specificity::InferredSpec}), "00" + N + "01", "0, inferred"},
      {S(TyVarBndr_1<Specificity>{name(), Specificity::InferredSpec, type()}), "01" + N + "01" + T, "1, inferred"},
      {S(TyVarBndr_1<Specificity>{name(), Specificity::SpecifiedSpec, type17()}), "01" + N + "00" + T17,
       "1, specified"},
  };
  for (const auto& [value, bytes, what] : specified) {
    // The named record and the one made from the template for the same flag are pinned to the same
    // bytes. Were they to differ, a value written through one could not be relied on to read back
    // through the other.
    EXPECT_TRUE(pinsBytes(binaryTyVarBndrSpecificity, value, bytes)) << what;
    EXPECT_TRUE(pinsBytes(binaryTyVarBndr<binarySpecificity>(), value, bytes)) << what;
  }
  // The unit flag takes no byte either way.
  const Row<U> unit[] = {
      {U(TyVarBndr_0<Unit>{name(), Unit{}}), "00" + N, "0"},
      {U(TyVarBndr_1<Unit>{name(), Unit{}, type()}), "01" + N + T, "1"},
  };
  // With no flag byte the type follows the name directly: 11 bytes for constructor 0 and 12 for
  // constructor 1. The bytes do not say which flag was used, so the reader has to pick the
  // matching record. The Specificity record would take the type byte of 01 + N + T as the flag.
  for (const auto& [value, bytes, what] : unit) {
    EXPECT_TRUE(pinsBytes(binaryTyVarBndrUnit, value, bytes)) << what;
    EXPECT_TRUE(pinsBytes(binaryTyVarBndr<binaryUnit>(), value, bytes)) << what;
  }
  EXPECT_EQ(listHex<TyVarBndr<Unit>>(binaryTyVarBndrUnit, {}), hexOf(c0));
}

TEST(BinderWire, AnyFlagIsWrittenByItsRecordBetweenNameAndType) {
  using I = TyVarBndr<std::int64_t>;
  // A flag of 8 bytes shows that the binder leaves the flag's size and form to the record given as
  // the template argument.
  const auto record = binaryTyVarBndr<platform::stream::binaryInt>();
  EXPECT_TRUE(pinsBytes(record, I(TyVarBndr_0<std::int64_t>{name(), 7}), "00" + N + "0000000000000007"));
  EXPECT_TRUE(pinsBytes(record, I(TyVarBndr_1<std::int64_t>{name(), -2, type()}), "01" + N + "fffffffffffffffe" + T));
  // Four of the flag's eight bytes are present. The integer is a single read, so the failure is at
  // its start, 1 + 10 = 11, and not at the end of the input.
  EXPECT_TRUE(failsAt(record, "00" + N + "00000000", 11, endOfInput));
}

// A name flag through a record of its own, which writes only the occurrence name: the binder's own name keeps the
// name writer.
struct OccurrenceOnly {
  // Drops the flavour, so the output ends after the characters of the name. That missing part is
  // what lets the test below tell this writer from the full name writer.
  static void write(platform::bytes::BufferWriter& w, const Name& n) {
    platform::stream::Codec<OccName>::write(w, n.occName);
  }
  // The flavour is not on the wire, so flavour 0 is filled in. A name with another flavour would
  // not come back as it was written, which limits the values this record can be used with.
  static Name read(platform::stream::Reader& r) {
    return Name{platform::stream::Codec<OccName>::read(r), NameFlavour_0{}};
  }
};
// The record becomes a template argument below, so it has to be fixed at compile time.
constexpr Binary<Name> occurrenceOnly = platform::stream::binaryOf<Name, OccurrenceOnly>();

TEST(BinderWire, NameFlagIsWrittenByItsRecordOnly) {
  using F = TyVarBndr<Name>;
  // The flag and the binder's name have the same C++ type but need different writers. The name is
  // written in full as N, while the flag is c1 + 62, a count and one character with no flavour. A
  // binder that chose the writer by type alone would add a flavour to the flag, and both rows
  // would fail.
  const auto record = binaryTyVarBndr<occurrenceOnly>();
  EXPECT_TRUE(pinsBytes(record, F(TyVarBndr_0<Name>{name(), nameB()}), "00" + N + c1 + "62"));
  EXPECT_TRUE(pinsBytes(record, F(TyVarBndr_1<Name>{name(), nameB(), type()}), "01" + N + c1 + "62" + T));
}

TEST(BinderWire, Rejects) {
  EXPECT_TRUE(failsAt(binaryTyVarBndrSpecificity, "02", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryTyVarBndrUnit, "02", 0, invalidTag));
  // The tag and the name take 11 bytes, so the flag is at offset 11. In the next line the flag is
  // good and the type's bad tag follows at 12.
  EXPECT_TRUE(failsAt(binaryTyVarBndrSpecificity, "00" + N + "02", 11, invalidTag));
  EXPECT_TRUE(failsAt(binaryTyVarBndrSpecificity, "01" + N + "01" + "1c", 12, invalidTag));
  // The flag and the type are two reads of one byte here. The unit record in the next line reads
  // no flag, so its input has one byte less.
  EXPECT_TRUE(failsAtEveryCut(binaryTyVarBndrSpecificity, "01" + N + "01" + T, Reads::of({{1}, rN, {1, 1}})));
  EXPECT_TRUE(failsAtEveryCut(binaryTyVarBndrUnit, "01" + N + T, rBinder));
}

TEST(BinderWire, ListCountRequests) {
  const std::vector<TyVarBndr<Unit>> one{binderU()};
  // The count fills the first buffer exactly, so the one request comes from the binder's tag: 1
  // byte after 8 written.
  EXPECT_TRUE(asksFor(binaryTyVarBndrUnit.putList(one), {8, 64}, {{1, 8}}));
  EXPECT_EQ(listHex(binaryTyVarBndrUnit, one), hexOf(c1 + BU));
}

// The innermost constructor of the nested example: constructor 0 with no fields after its name.
Con con0() { return Con(Con_0{name(), {}}); }
// The tag, a 10-byte name and an 8-byte zero count, 19 bytes in all. It closes the nested
// encodings below because the nested constructor is the last field of constructor 3.
const std::string C0 = "00" + N + c0;

TEST(ConWire, EveryConstructor) {
  // Constructor 1 holds a counted list of triples (name, strictness, type). Constructor 2 holds
  // two bare pairs around a name, with no count. Constructors 4 and 5 start with a list of names
  // and end with a type after their list of fields, so a reader must finish both lists before it
  // reaches that type.
  pinsRows<Con>(
      binaryCon,
      {
          {con0(), C0, "0, no pairs"},
          {Con_0{name(), {{bang(), type()}}}, "00" + N + c1 + B + T, "0, one pair"},
          {Con_1{name(), {{nameB(), bang(), type17()}}}, "01" + N + c1 + NB + B + T17, "1"},
          {Con_2{{bang(), type()}, nameB(), {bang(), type17()}}, "02" + B + T + NB + B + T17, "2, two bare pairs"},
          {Con_3{{binderS()}, {type()}, Con(Con_3{{}, {}, con0()})}, "03" + c1 + BS + c1 + T + "03" + c0 + c0 + C0,
           "3, nested 3 in 3"},
          {Con_4{{name(), nameB()}, {{bang(), type()}}, type17()}, "04" + c2 + N + NB + c1 + B + T + T17, "4"},
          {Con_5{{name()}, {{nameB(), bang(), type()}}, type17()}, "05" + c1 + N + c1 + NB + B + T + T17, "5"},
      });
  EXPECT_EQ(listHex<Con>(binaryCon, {}), hexOf(c0));
  // The list of pairs has the framework's bytes for a list of pairs, each pair the bytes of a bare pair.
  const std::vector<std::pair<Bang, Type>> pairs{{bang(), type()}};
  // No Con is involved here: the codec writes the vector directly, and the result must match the
  // bytes after the name in the row for one pair.
  EXPECT_EQ(hex(platform::testing::written([&](platform::bytes::BufferWriter& w) {
              platform::stream::Codec<std::vector<std::pair<Bang, Type>>>::write(w, pairs);
            })),
            hexOf(c1 + B + T));
}

TEST(ConWire, DeepNesting) {
  Con nested = con0();
  std::string bytes = C0;
  // A level adds a tag and two empty counts, 17 bytes, in front of what is there. The result is
  // 100 * 17 + 19 = 1719 bytes.
  for (int level = 0; level < 100; ++level) {
    nested = Con(Con_3{{}, {}, nested});
    bytes = "03" + c0 + c0 + bytes;
  }
  EXPECT_TRUE(pinsBytes(binaryCon, nested, bytes));
}

TEST(ConWire, Rejects) {
  EXPECT_TRUE(failsAt(binaryCon, "06", 0, invalidTag));
  // The nested tag comes after 1 + 8 + 8 = 17 bytes. A second level doubles that to 34 in the next
  // line.
  EXPECT_TRUE(failsAt(binaryCon, "03" + c0 + c0 + "06", 17, invalidTag));
  EXPECT_TRUE(failsAt(binaryCon, "03" + c0 + c0 + "03" + c0 + c0 + "06", 34, invalidTag));
  // The strictness annotation's two enumerations, and the type after them.
  EXPECT_TRUE(failsAt(binaryCon, "02 03", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryCon, "02 00 03", 2, invalidTag));
  EXPECT_TRUE(failsAt(binaryCon, "02" + B + "1c", 3, invalidTag));
  // Offset 20 is the binder's flag: 1 + 8 for the tag and count, then 1 + 10 for the binder's tag
  // and name. 02 is one past its last value.
  EXPECT_TRUE(failsAt(binaryCon, "03" + c1 + "00" + N + "02", 20, invalidTag));
  for (const std::string& bytes :
       {"01" + N + c1 + NB + B + T17, "02" + B + T + NB + B + T17, "03" + c1 + BS + c1 + T + "03" + c0 + c0 + C0,
        "04" + c2 + N + NB + c1 + B + T + T17})
    EXPECT_TRUE(failsAtEveryCut(binaryCon, bytes)) << bytes;
}

TEST(ForeignWire, EveryConstructor) {
  // The count before the string gives characters. In the last row it is 2 although five bytes
  // follow, so a count of bytes would fail there, while the row with ab could not show the
  // difference.
  pinsRows<Foreign>(
      binaryForeign,
      {
          {Foreign_0{Callconv::CCall, Safety::Unsafe, "", name(), type()}, "00 00 00" + c0 + N + T, "0, CCall Unsafe"},
          {Foreign_0{Callconv::JavaScript, Safety::Interruptible, "ab", name(), type()},
           "00 04 02" + c2 + "6162" + N + T, "0, JavaScript Interruptible"},
          {Foreign_1{Callconv::CCall, "", name(), type()}, "01 00" + c0 + N + T, "1, CCall"},
          {Foreign_1{Callconv::JavaScript, "\xc3\xa9\xe2\x82\xac", name(), type17()},
           "01 04" + c2 + "c3a9 e282ac" + N + T17, "1, JavaScript, characters beyond ASCII"},
      });
}

// Each enumeration byte inside a foreign declaration is the declaration index, the byte of the enumeration's own put.
TEST(ForeignWire, EnumerationsInPlace) {
  for (int cc = 0; cc < 5; ++cc) {
    const auto callconv = static_cast<Callconv>(cc);
    const std::string ccByte = hex(std::vector<platform::bytes::Byte>{static_cast<platform::bytes::Byte>(cc)});
    // Stops the test when the enumeration's own put differs from the index, because the expected
    // bytes below are built from ccByte.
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
  // The same bad convention is tried after both tags, as the two constructors read that byte
  // separately from each other's remaining fields.
  EXPECT_TRUE(failsAt(binaryForeign, "00 05", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryForeign, "01 05", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryForeign, "00 00 03", 2, invalidTag));
  // The type's tag comes after 1 + 1 + 8 + 10 = 20 bytes: tag, convention, empty string and name.
  EXPECT_TRUE(failsAt(binaryForeign, "01 00" + c0 + N + "1c", 20, invalidTag));
  EXPECT_TRUE(
      failsAtEveryCut(binaryForeign, "00 04 02" + c2 + "6162" + N + T, Reads::of({{1, 1, 1, 8, 1, 1}, rN, {1}})));
  // The reads of 2 and 3 bytes are the two characters. Input that ends inside the second fails at
  // offset 12, its first byte.
  EXPECT_TRUE(
      failsAtEveryCut(binaryForeign, "01 04" + c2 + "c3a9 e282ac" + N + T17, Reads::of({{1, 1, 8, 2, 3}, rN, {1}})));
}

TEST(SmallPartsWire, FunctionalDependencies) {
  // Two lists back to back with no tag. The second count can be found only by reading the first
  // list to its end.
  pinsRows<FunDep>(binaryFunDep, {
                                     {FunDep{}, c0 + c0, "two empty lists"},
                                     {FunDep{{name()}, {nameB(), name()}}, c1 + N + c2 + NB + N, "[a] and [b, a]"},
                                 });
  EXPECT_TRUE(failsAtEveryCut(binaryFunDep, c1 + N + c2 + NB + N, Reads::of({{8}, rN, {8}, rN, rN})));
}

TEST(SmallPartsWire, RuleBinders) {
  pinsRows<RuleBndr>(binaryRuleBndr, {
                                         {RuleBndr_0{name()}, "00" + N, "0"},
                                         {RuleBndr_1{name(), type17()}, "01" + N + T17, "1"},
                                     });
  EXPECT_TRUE(failsAt(binaryRuleBndr, "02", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryRuleBndr, "01" + N + "1c", 11, invalidTag));
  EXPECT_TRUE(failsAtEveryCut(binaryRuleBndr, "01" + N + T17, Reads::of({{1}, rN, {1}})));
}

TEST(SmallPartsWire, DerivingStrategiesAndClauses) {
  pinsRows<DerivStrategy>(binaryDerivStrategy, {
                                                   {DerivStrategy_0{}, "00", "0"},
                                                   {DerivStrategy_1{}, "01", "1"},
                                                   {DerivStrategy_2{}, "02", "2"},
                                                   {DerivStrategy_3{type()}, "03" + T, "3"},
                                               });
  // Two optional-looking bytes come first, with different roles: 01 says a strategy is present,
  // and the byte after it is the strategy's tag. Without a strategy the list count follows the 00
  // directly, so DerivClause{} is 9 bytes.
  pinsRows<DerivClause>(
      binaryDerivClause,
      {
          {DerivClause{}, "00" + c0, "no strategy, no types"},
          {DerivClause{DerivStrategy(DerivStrategy_1{}), {type()}}, "01 01" + c1 + T, "strategy 1, one type"},
          {DerivClause{DerivStrategy(DerivStrategy_3{type17()}), {}}, "01 03" + T17 + c0, "strategy 3, no types"},
      });
  EXPECT_TRUE(failsAt(binaryDerivStrategy, "04", 0, invalidTag));
  // The presence byte accepts 00 and 01, so 02 fails at offset 0 even though it would be a valid
  // strategy tag one byte later.
  EXPECT_TRUE(failsAt(binaryDerivClause, "02", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryDerivClause, "01 04", 1, invalidTag));
  EXPECT_TRUE(failsAtEveryCut(binaryDerivClause, "01 03" + T17 + c1 + T, Reads{1, 1, 1, 8, 1}));
}

TEST(SmallPartsWire, FamilyEquations) {
  // An empty binder list must not turn into an absent one: the first is 01 and a zero count, the
  // second just 00. The rows with one type twice show that equal neighbours are both written in
  // full.
  pinsRows<TySynEqn>(
      binaryTySynEqn,
      {
          {TySynEqn{std::nullopt, type(), type17()}, "00" + T + T17, "no binder list"},
          {TySynEqn{std::nullopt, type(), type()}, "00" + T + T, "no binder list, one type twice"},
          {TySynEqn{std::vector<TyVarBndr<Unit>>{}, type(), type()}, "01" + c0 + T + T,
           "empty binder list, one type twice"},
          {TySynEqn{std::vector<TyVarBndr<Unit>>{}, type(), type17()}, "01" + c0 + T + T17, "empty binder list"},
          {TySynEqn{std::vector<TyVarBndr<Unit>>{binderU()}, type(), type17()}, "01" + c1 + BU + T + T17, "one binder"},
      });
  EXPECT_TRUE(failsAt(binaryTySynEqn, "02", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryTySynEqn, "01" + c1 + "02", 9, invalidTag));
  EXPECT_TRUE(failsAtEveryCut(binaryTySynEqn, "01" + c1 + BU + T + T17, Reads::of({{1, 8}, rBinder, {1, 1}})));
}

TEST(SmallPartsWire, ResultSignaturesAndFamilyHeads) {
  pinsRows<FamilyResultSig>(binaryFamilyResultSig, {
                                                       {NoSig{}, "00", "NoSig"},
                                                       {KindSig{type()}, "01" + T, "KindSig"},
                                                       {TyVarSig{binderU()}, "02" + BU, "TyVarSig"},
                                                   });
  // The bytes after the binders are the signature and then the annotation's presence byte. In 00
  // 01 the signature is NoSig and an annotation follows; in 00 00 there is neither a signature's
  // content nor an annotation.
  pinsRows<TypeFamilyHead>(
      binaryTypeFamilyHead,
      {
          {TypeFamilyHead{name(), {}, NoSig{}, std::nullopt}, N + c0 + "00 00", "no binders, NoSig, no annotation"},
          {TypeFamilyHead{name(), {}, NoSig{}, InjectivityAnn{name(), {}}}, N + c0 + "00 01" + N + c0,
           "the head's own name annotated"},
          {TypeFamilyHead{name(), {}, KindSig{type()}, std::nullopt}, N + c0 + "01" + T + "00",
           "KindSig, no annotation"},
          {TypeFamilyHead{name(), {binderU()}, TyVarSig{binderU()}, InjectivityAnn{nameB(), {}}},
           N + c1 + BU + "02" + BU + "01" + NB + c0, "a binder, TyVarSig, annotation with an empty list"},
          {TypeFamilyHead{name(), {}, NoSig{}, InjectivityAnn{nameB(), {name()}}}, N + c0 + "00 01" + NB + c1 + N,
           "annotation with a list"},
      });
  // The signature inside a head has the bytes of its own put.
  for (const FamilyResultSig& sig : {FamilyResultSig(NoSig{}), FamilyResultSig(KindSig{type17()})}) {
    // The signature's own put supplies the expected middle part, so the head must add no bytes of
    // its own around it.
    const std::string own = putHex(binaryFamilyResultSig, sig);
    EXPECT_TRUE(pinsBytes(binaryTypeFamilyHead, TypeFamilyHead{name(), {}, sig, std::nullopt}, N + c0 + own + "00"));
  }
  EXPECT_TRUE(failsAt(binaryFamilyResultSig, "03", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryFamilyResultSig, "", 0, endOfInput));
  // The name and an empty count take 18 bytes, so the signature's tag is at 18. NoSig is one byte
  // long, which puts the presence byte at 19 in the next line.
  EXPECT_TRUE(failsAt(binaryTypeFamilyHead, N + c0 + "03", 18, invalidTag));
  EXPECT_TRUE(failsAt(binaryTypeFamilyHead, N + c0 + "00 02", 19, invalidTag));
  EXPECT_TRUE(failsAtEveryCut(binaryTypeFamilyHead, N + c1 + BU + "02" + BU + "01" + NB + c1 + N,
                              Reads::of({rN, {8}, rBinder, {1}, rBinder, {1}, rN, {8}, rN})));
}

TEST(SmallPartsWire, DerivingStrategiesInAList) {
  // Strategies 0 to 2 take one byte each in a list.
  const std::vector<DerivStrategy> strategies{DerivStrategy_0{}, DerivStrategy_2{}, DerivStrategy_3{type()}};
  // 8 bytes of count, two strategies of one byte, and one of two bytes because it carries a type:
  // 12 in all.
  EXPECT_EQ(listHex(binaryDerivStrategy, strategies), hexOf(countHex(3) + "00 02 03" + T));
}

// Writing resumes inside nested values: the innermost count of nested data constructors, the safety byte after
// the calling convention.
TEST(SmallPartsWire, RequestsInsideNestedValues) {
  // The inner count of the nested constructor starts after 17 + 11 = 28 bytes. A buffer of 35 has
  // 7 left, so 8 are requested at 28, while 36 is an exact fit with no request. For the foreign
  // declaration, a 2-byte buffer is full after tag and convention, and a 10-byte one has 7 left
  // after the safety, one short of the string's count.
  asksForRows({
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
