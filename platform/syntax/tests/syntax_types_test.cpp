/*
 * Pins the observable behaviour of the syntax types: constructor counts and tags, equality,
 * printed form, and how values copy, move and assign. Most tests are tables of rows checked in a
 * loop, with a label in the failure message. The ownership tests work on sums whose `value` is a
 * variant and whose nested parts sit in boxes and lists, so an assignment may have its source
 * inside its own target. The last tests cover the smaller holders: byte windows, serialized values
 * and lists that can't be empty.
 */
#include "platform/syntax/syntax.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform::syntax {
namespace {

// One row of the count table. `actual` is computed when the row is built, and `type` labels a
// mismatch.
struct CountCase {
  std::string_view type;
  std::size_t expected;
  std::size_t actual;
};

template <class T> CountCase count(std::size_t expected) { return {T::name, expected, constructorCount<T>()}; }
// An enum has no static `name` member as the syntax structs do, so the caller passes its name.
template <Enum E> CountCase countEnum(std::string_view name, std::size_t expected) {
  return {name, expected, EnumInfo<E>::count};
}

TEST(SyntaxTypesTest, ConstructorCountsOfEveryType) {
  // Types with a single constructor count as 1. TyVarBndr is a template and has a row for each of
  // the two arguments used here.
  const CountCase cases[] = {
      count<AnnLookup>(2),
      count<AnnTarget>(3),
      count<Bang>(1),
      count<Body>(2),
      count<Clause>(1),
      count<Con>(6),
      count<Dec>(26),
      count<DerivClause>(1),
      count<DerivStrategy>(4),
      count<DocLoc>(4),
      count<Exp>(32),
      count<FamilyResultSig>(3),
      count<Fixity>(1),
      count<Foreign>(2),
      count<FunDep>(1),
      count<Guard>(2),
      count<Info>(9),
      count<InjectivityAnn>(1),
      count<Lit>(11),
      count<Loc>(1),
      count<Match>(1),
      count<ModName>(1),
      count<Module>(1),
      count<ModuleInfo>(1),
      count<Name>(1),
      count<NameFlavour>(5),
      count<OccName>(1),
      count<Pat>(17),
      count<PatSynArgs>(3),
      count<PatSynDir>(3),
      count<Phases>(3),
      count<PkgName>(1),
      count<Pragma>(8),
      count<Range>(4),
      count<RuleBndr>(2),
      count<Stmt>(5),
      count<TyLit>(3),
      count<TySynEqn>(1),
      count<TyVarBndr<Unit>>(2),
      count<TyVarBndr<Specificity>>(2),
      count<Type>(28),
      count<TypeFamilyHead>(1),
      countEnum<Callconv>("Callconv", 5),
      countEnum<DecidedStrictness>("DecidedStrictness", 3),
      countEnum<FixityDirection>("FixityDirection", 3),
      countEnum<Inline>("Inline", 3),
      countEnum<NameSpace>("NameSpace", 3),
      countEnum<Overlap>("Overlap", 4),
      countEnum<Role>("Role", 4),
      countEnum<RuleMatch>("RuleMatch", 2),
      countEnum<Safety>("Safety", 3),
      countEnum<SourceStrictness>("SourceStrictness", 3),
      countEnum<SourceUnpackedness>("SourceUnpackedness", 3),
      countEnum<Specificity>("Specificity", 2),
  };
  // EXPECT rather than ASSERT lets the loop go on, so one run reports every count that differs.
  for (const CountCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.type;
}

// Each named constructor sits at its declaration index, so the variant index is its tag.
TEST(SyntaxTypesTest, NamedConstructorsSitAtTheirTags) {
  struct TagCase {
    std::string_view constructor;
    std::size_t tag;
    std::size_t index;
  };
  // Each row wraps a default-built constructor in its sum and reads the index back. An alternative
  // inserted before it or moved across it shifts that index: Exp_31 is the last of 32, so one more
  // ahead of it would give 32 instead of 31.
  const TagCase cases[] = {
      {"ModuleAnnotation", 0, AnnTarget{ModuleAnnotation{}}.value.index()},
      {"TypeAnnotation", 1, AnnTarget{TypeAnnotation{}}.value.index()},
      {"ValueAnnotation", 2, AnnTarget{ValueAnnotation{}}.value.index()},
      {"NoSig", 0, FamilyResultSig{NoSig{}}.value.index()},
      {"KindSig", 1, FamilyResultSig{KindSig{}}.value.index()},
      {"TyVarSig", 2, FamilyResultSig{TyVarSig{}}.value.index()},
      {"PrefixPatSyn", 0, PatSynArgs{PrefixPatSyn{}}.value.index()},
      {"InfixPatSyn", 1, PatSynArgs{InfixPatSyn{}}.value.index()},
      {"RecordPatSyn", 2, PatSynArgs{RecordPatSyn{}}.value.index()},
      {"Unidir", 0, PatSynDir{Unidir{}}.value.index()},
      {"ImplBidir", 1, PatSynDir{ImplBidir{}}.value.index()},
      {"ExplBidir", 2, PatSynDir{ExplBidir{}}.value.index()},
      {"Exp_31", 31, Exp{Exp_31{}}.value.index()},
      {"Pat_12", 12, Pat{Pat_12{}}.value.index()},
      {"Dec_25", 25, Dec{Dec_25{}}.value.index()},
      {"Type_27", 27, Type{Type_27{}}.value.index()},
      {"Lit_10", 10, Lit{Lit_10{}}.value.index()},
      {"Info_8", 8, Info{Info_8{}}.value.index()},
      {"Pragma_7", 7, Pragma{Pragma_7{}}.value.index()},
      {"Con_5", 5, Con{Con_5{}}.value.index()},
      {"Stmt_4", 4, Stmt{Stmt_4{}}.value.index()},
      {"NameFlavour_4", 4, NameFlavour{NameFlavour_4{}}.value.index()},
  };
  for (const TagCase& c : cases) EXPECT_EQ(c.index, c.tag) << c.constructor;

  struct EnumCase {
    std::string_view name;
    std::uint8_t value;
    std::uint8_t tag;
  };
  // The numeric value of an enumerator is its tag, so reordering an enum breaks these rows even if
  // its count stays the same.
  const EnumCase enums[] = {
      {"CCall", static_cast<std::uint8_t>(Callconv::CCall), 0},
      {"JavaScript", static_cast<std::uint8_t>(Callconv::JavaScript), 4},
      {"Interruptible", static_cast<std::uint8_t>(Safety::Interruptible), 2},
      {"Inlinable", static_cast<std::uint8_t>(Inline::Inlinable), 2},
      {"FunLike", static_cast<std::uint8_t>(RuleMatch::FunLike), 1},
      {"InferredSpec", static_cast<std::uint8_t>(Specificity::InferredSpec), 1},
      {"TcClsName", static_cast<std::uint8_t>(NameSpace::TcClsName), 2},
      {"SourceUnpack", static_cast<std::uint8_t>(SourceUnpackedness::SourceUnpack), 2},
      {"Role_3", static_cast<std::uint8_t>(Role::Role_3), 3},
  };
  for (const EnumCase& e : enums) EXPECT_EQ(e.value, e.tag) << e.name;
  // `names` is indexed by the enumerator's value, so its order has to follow the declaration:
  // entry 2 of Callconv is CApi.
  EXPECT_EQ(EnumInfo<Callconv>::names[2], "CApi");
  EXPECT_EQ(EnumInfo<Inline>::names[1], "Inline");
  EXPECT_EQ(EnumInfo<Overlap>::names[3], "Overlap_3");
  // Safety has 3 constructors, so 7 lies past its names; the lookup has to check the range before
  // it indexes.
  EXPECT_EQ(enumName(static_cast<Safety>(7)), "<out of range>");
}

// A name with the default flavour, which prints as NameFlavour_0.
Name plainName(std::string text) { return Name{OccName{std::move(text)}, NameFlavour{}}; }

TEST(SyntaxTypesTest, EqualityComparesEveryFieldAndTheConstructor) {
  const Exp a = Exp_3{Exp{Exp_0{plainName("f")}}, Exp{Exp_28{"x"}}};
  Exp b = a;
  EXPECT_EQ(a, b);
  // `b` is a deep copy, so this edit leaves `a` as it was and the two now differ in one nested
  // constructor.
  std::get<Exp_3>(b.value).f1 = Exp{Exp_29{"x"}}; // same field, other constructor
  EXPECT_NE(a, b);
  EXPECT_NE(Exp{Exp_0{plainName("f")}}, Exp{Exp_1{plainName("f")}});
  // Fractions compare as stored, without reduction: 1/2 and 2/4 are different literals.
  EXPECT_NE(Lit{Lit_3{Rational(Integer(1), Integer(2))}}, Lit{Lit_3{Rational(Integer(2), Integer(4))}});
  // A zero denominator is an ordinary value here and equals itself, unlike a floating-point NaN.
  EXPECT_EQ(Lit{Lit_6{Rational(Integer(1), Integer(0))}}, Lit{Lit_6{Rational(Integer(1), Integer(0))}});
  // The extra parentheses are for the preprocessor, which would otherwise split the macro's
  // arguments at the comma inside the braces.
  EXPECT_NE(Name(plainName("a")), (Name{OccName{"a"}, NameFlavour{NameFlavour_2{Integer(3)}}}));
}

TEST(SyntaxTypesTest, PrintedFormNamesConstructorsAndFields) {
  const Exp e = Exp_13{Exp{Exp_2{Lit{Lit_0{U'\u00e9'}}}}, 1, -2};
  // Characters outside printable ASCII appear as their code point in upper-case hex without
  // padding, so the output stays plain ASCII.
  EXPECT_EQ(toString(e), "Exp_13(Exp_2(Lit_0('\\u{E9}')), 1, -2)");
  // A list of pairs: a pair prints in parentheses without a constructor name, and a constructor
  // without fields, such as Pat_12, prints without parentheses.
  const Pat p = Pat_13{plainName("R"), {{plainName("x"), Pat{Pat_12{}}}}};
  EXPECT_EQ(toString(p),
            "Pat_13(Name(OccName(\"R\"), NameFlavour_0), [(Name(OccName(\"x\"), NameFlavour_0), Pat_12)])");
  // Covers a present optional, which prints as some(..), and empty lists, which print as [].
  const Dec d = Dec_7{std::optional<Overlap>(Overlap::Overlap_2), {}, Type{Type_16{}}, {}};
  EXPECT_EQ(toString(d), "Dec_7(some(Overlap_2), [], Type_16, [])");
  EXPECT_EQ(toString(Lit{Lit_1{"a\"\\\n"}}), "Lit_1(\"a\\\"\\\\\\u{A}\")");
  // A NonEmpty prints like an ordinary list, head first.
  EXPECT_EQ(toString(Exp{Exp_31{NonEmpty<String>("a", {"b"})}}), "Exp_31([\"a\", \"b\"])");
  std::ostringstream os;
  // The template argument does not show in the output: the constructor prints as plain
  // TyVarBndr_1.
  os << TyVarBndr<Unit>{TyVarBndr_1<Unit>{plainName("k"), Unit{}, Type{Type_22{}}}};
  EXPECT_EQ(os.str(), "TyVarBndr_1(Name(OccName(\"k\"), NameFlavour_0), Unit, Type_22)");
}

// A string prints a character for exactly the sequences a well-formed text may hold: the shortest
// form of a code point up to U+10FFFF (three-byte surrogates included). Any other byte prints
// alone as \x{..}, and the bytes after it print as they are.
TEST(SyntaxTypesTest, PrintedStringEscapesEachByteOutsideAWellFormedSequence) {
  // Letters after an escape are themselves written as escapes where needed, because a hex escape
  // takes in as many hex digits as follow: "\xC3A" would be one escape, not a byte and an A. None
  // of the texts holds a zero byte, since a string_view made from a literal would stop there. As
  // an example of decoding, C3 A9 gives 3 * 64 + 0x29 = 0xE9, while C0 AF gives 0x2F, which fits
  // in one byte, so both of its bytes print alone.
  const struct {
    const char* what;
    std::string_view text;
    std::string_view printed;
  } cases[] = {
      {"a two-byte lead before ASCII", "\xC3\x41", R"("\x{C3}A")"},
      {"a two-byte lead at the end", "a\xC3", R"("a\x{C3}")"},
      {"a three-byte lead and one continuation before ASCII", "\xE2\x82\x5A", R"("\x{E2}\x{82}Z")"},
      {"a three-byte sequence cut by the end", "\xE2\x82", R"("\x{E2}\x{82}")"},
      {"a four-byte sequence cut before ASCII", "\xF0\x9F\x98\x41", R"("\x{F0}\x{9F}\x{98}A")"},
      {"a lone continuation byte", "a\x80z", R"("a\x{80}z")"},
      {"a continuation byte after a whole character", "\xC3\xA9\xA9", R"("\u{E9}\x{A9}")"},
      {"an overlong slash, two bytes", "\xC0\xAF", R"("\x{C0}\x{AF}")"},
      {"an overlong U+7F, two bytes", "\xC1\xBF", R"("\x{C1}\x{BF}")"},
      {"an overlong slash, three bytes", "\xE0\x80\xAF", R"("\x{E0}\x{80}\x{AF}")"},
      {"an overlong U+7FF, three bytes", "\xE0\x9F\xBF", R"("\x{E0}\x{9F}\x{BF}")"},
      {"an overlong U+FFFF, four bytes", "\xF0\x8F\xBF\xBF", R"("\x{F0}\x{8F}\x{BF}\x{BF}")"},
      {"U+110000", "\xF4\x90\x80\x80", R"("\x{F4}\x{90}\x{80}\x{80}")"},
      {"lead F5", "\xF5\x80\x80\x80", R"("\x{F5}\x{80}\x{80}\x{80}")"},
      {"lead F8, a five-byte form", "\xF8\x88\x80\x80", R"("\x{F8}\x{88}\x{80}\x{80}")"},
      {"lead FF", "\xFF\x41", R"("\x{FF}A")"},
      {"an ill-formed byte between characters", "A\xC3\xA9\xFF\x42", R"("A\u{E9}\x{FF}B")"},
      {"U+7F", "\x7F", R"("\u{7F}")"},
      {"U+80, the first of two bytes", "\xC2\x80", R"("\u{80}")"},
      {"U+7FF, the last of two bytes", "\xDF\xBF", R"("\u{7FF}")"},
      {"U+800, the first of three bytes", "\xE0\xA0\x80", R"("\u{800}")"},
      {"U+D800, a surrogate", "\xED\xA0\x80", R"("\u{D800}")"},
      {"U+FFFF, the last of three bytes", "\xEF\xBF\xBF", R"("\u{FFFF}")"},
      {"U+10000, the first of four bytes", "\xF0\x90\x80\x80", R"("\u{10000}")"},
      {"U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", R"("\u{10FFFF}")"},
  };
  for (const auto& c : cases) {
    std::ostringstream os;
    printString(os, c.text);
    EXPECT_EQ(os.str(), c.printed) << c.what;
  }
}

TEST(SyntaxTypesTest, BoxCopiesDeeplyAndMovesWithoutCopying) {
  Box<Exp> a = Exp{Exp_7{Exp{Exp_28{"inner"}}}};
  Box<Exp> b = a;
  EXPECT_EQ(a, b);
  // Equal values in different nodes: copying a box clones the node instead of sharing it.
  EXPECT_NE(&*a, &*b);
  std::get<Exp_28>(std::get<Exp_7>(b->value).f0->value).f0 = "changed";
  EXPECT_EQ(std::get<Exp_28>(std::get<Exp_7>(a->value).f0->value).f0, "inner");
  // Remembers the address of the node to show that the move hands over that same node, which keeps
  // pointers into it valid.
  const Exp* held = &*b;
  Box<Exp> c = std::move(b);
  EXPECT_EQ(&*c, held);
  b = c; // a moved-from box can be assigned again
  EXPECT_EQ(b, c);
  // The default of a self-holding sum is finite.
  EXPECT_EQ(Box<Type>()->value.index(), 16u);
}

TEST(SyntaxTypesTest, SumsCopyMoveAndAssignAcrossConstructors) {
  // The two samples use different constructors, so assigning one to the other has to replace the
  // variant's alternative, not just its fields.
  const Exp big = Exp_24{plainName("R"), {{plainName("a"), Exp{Exp_28{"x"}}}}};
  const Exp small = Exp_29{"y"};
  Exp e = big;
  EXPECT_EQ(e, big);
  e = small; // copy-assign to another constructor
  EXPECT_EQ(e, small);
  e = big;
  EXPECT_EQ(e, big);
  const Exp& alias = e;
  // Source and target are one object here: an assignment that cleared the target first would have
  // nothing left to copy.
  e = alias; // self-assignment keeps the value
  EXPECT_EQ(e, big);
  Exp moved = std::move(e);
  EXPECT_EQ(moved, big);
  // After the move `e` may be assigned or destroyed, but its content should not be relied on
  // before that.
  e = small; // a moved-from value can be assigned again
  EXPECT_EQ(e, small);
  e = std::move(moved);
  EXPECT_EQ(e, big);
  std::vector<Exp> many(100, small);
  many.insert(many.begin(), big); // reallocation moves every element
  EXPECT_EQ(many.front(), big);
  EXPECT_EQ(many.back(), small);
  // std::vector moves its elements on reallocation only if their move constructor can't throw;
  // otherwise it copies those that are copyable. Losing noexcept would turn each growth of a list
  // into deep copies of whole trees.
  static_assert(std::is_nothrow_move_constructible_v<Exp> && std::is_nothrow_move_assignable_v<Dec>);
}

// Moves into `whole` its own part that `part` picks. The strings below are longer than any inline
// capacity, so that a part freed too early is a heap block read after its release.
template <class T, class Pick> void expectPartAssigned(const char* what, T whole, Pick part, const T& expected) {
  // `part` returns a reference into `whole`, and std::move is just a cast, so the source still
  // lives inside the target when the assignment starts. It has to be taken out before the old
  // content is destroyed, because destroying that content frees the source too.
  whole = std::move(part(whole));
  EXPECT_EQ(whole, expected) << what;
}

TEST(SyntaxTypesTest, ASumAssignedItsOwnPartHoldsThatPart) {
  const std::string a(40, 'a');
  const std::string b(40, 'b');
  const Exp expA = Exp_28{a};
  const Exp expB = Exp_29{b};
  expectPartAssigned(
      "an expression's boxed field", Exp{Exp_7{Box<Exp>(expA)}},
      [](Exp& e) -> Exp& { return *std::get<Exp_7>(e.value).f0; }, expA);
  // The source belongs to a middle node, which is itself freed with the old value, so keeping just
  // the outermost node alive would not be enough.
  expectPartAssigned(
      "an expression two boxes down", Exp{Exp_7{Box<Exp>(Exp{Exp_7{Box<Exp>(expB)}})}},
      [](Exp& e) -> Exp& { return *std::get<Exp_7>(std::get<Exp_7>(e.value).f0->value).f0; }, expB);
  expectPartAssigned(
      "the second of two boxed fields", Exp{Exp_3{Box<Exp>(expA), Box<Exp>(expB)}},
      [](Exp& e) -> Exp& { return *std::get<Exp_3>(e.value).f1; }, expB);
  expectPartAssigned(
      "an element of an expression's list", Exp{Exp_22{{expA, expB, expA}}},
      [](Exp& e) -> Exp& { return std::get<Exp_22>(e.value).f0[1]; }, expB);
  // Source and target have the same constructor, so a plain variant assignment would go to the
  // vector's own move assignment instead of switching alternatives. That is a separate path on
  // which the old elements, the source among them, are released.
  expectPartAssigned(
      "an expression of the same constructor in a list", Exp{Exp_22{{expA, Exp{Exp_22{{expB}}}}}},
      [](Exp& e) -> Exp& { return std::get<Exp_22>(e.value).f0[1]; }, Exp{Exp_22{{expB}}});
  const Type typeA = Type_27{a, Box<Type>(Type_21{})};
  expectPartAssigned(
      "a type's boxed field", Type{Type_2{Box<Type>(Type_16{}), Box<Type>(typeA)}},
      [](Type& t) -> Type& { return *std::get<Type_2>(t.value).f1; }, typeA);
  // The list is the second field of Type_0; the binders before it are empty and the body after it
  // is a small type.
  expectPartAssigned(
      "an element of a type's list", Type{Type_0{{}, {Type{Type_21{}}, typeA}, Box<Type>(Type_16{})}},
      [](Type& t) -> Type& { return std::get<Type_0>(t.value).f1[1]; }, typeA);
  const Pat patA = Pat_0{Lit{Lit_1{a}}};
  expectPartAssigned(
      "a pattern's boxed field", Pat{Pat_8{Box<Pat>(patA)}},
      [](Pat& p) -> Pat& { return *std::get<Pat_8>(p.value).f0; }, patA);
  expectPartAssigned(
      "an element of a pattern's list", Pat{Pat_2{{Pat{Pat_12{}}, patA}}},
      [](Pat& p) -> Pat& { return std::get<Pat_2>(p.value).f0[1]; }, patA);
  // The declaration used as the part has a string and an expression of its own, so both have to
  // survive the assignment.
  const Dec decA = Dec_25{a, expA};
  expectPartAssigned(
      "an element of a declaration's list", Dec{Dec_1{patA, Body{Body_1{expB}}, {decA}}},
      [](Dec& d) -> Dec& { return std::get<Dec_1>(d.value).f2[0]; }, decA);
  const TyVarBndr<Specificity> binderA = TyVarBndr_0<Specificity>{plainName(a), Specificity{}};
  // The part lies across three types: a binder holds a kind, the kind has a list of binders, and
  // the first of those has the same type as the whole.
  expectPartAssigned(
      "a binder in its own kind",
      TyVarBndr<Specificity>{TyVarBndr_1<Specificity>{plainName(b), Specificity{},
                                                      Box<Type>(Type{Type_0{{binderA}, {}, Box<Type>(Type_16{})}})}},
      [](TyVarBndr<Specificity>& v) -> TyVarBndr<Specificity>& {
        // Index 1 selects TyVarBndr_1, whose third field is the box with the kind.
        return std::get<Type_0>(std::get<1>(v.value).f2->value).f0[0];
      },
      binderA);

  // Through a box of the whole, and by copy.
  Box<Exp> box = Exp{Exp_7{Box<Exp>(expA)}};
  *box = std::move(*std::get<Exp_7>(box->value).f0);
  EXPECT_EQ(*box, expA);
  Exp copied = Exp_7{Box<Exp>(expB)};
  // The same overlap with a copy: the source is read through a reference into `copied`, so the
  // copy has to be complete before the old value goes.
  copied = *std::get<Exp_7>(copied.value).f0;
  EXPECT_EQ(copied, expB);
}

TEST(SyntaxTypesTest, BytesWindowMustLieInsideItsStorage) {
  const platform::bytes::ByteString storage{1, 2, 3, 4, 5};
  const Bytes whole(storage);
  EXPECT_EQ(whole.size(), 5u);
  // Offset 1 and size 3 select the bytes 2, 3 and 4 of the five.
  const Bytes mid(storage, 1, 3);
  EXPECT_EQ(mid.offset(), 1u);
  EXPECT_EQ(mid.block(), (platform::bytes::ByteString{2, 3, 4}));
  EXPECT_EQ(mid, Bytes(platform::bytes::ByteString{2, 3, 4})); // equal by content
  EXPECT_NE(mid, Bytes(storage, 0, 3));
  // An empty window may start right at the end, as 5 + 0 does not pass the size of 5.
  EXPECT_NO_THROW(Bytes(storage, 5, 0));
  struct Window {
    std::size_t offset, size;
  };
  // The first three windows pass the end of the 5 bytes: 0 + 6, 6 + 0 and 3 + 3 each give 6. In
  // the last two the sum wraps around, 1 + SIZE_MAX to 0 and SIZE_MAX + 2 to 1, so a check that
  // merely compared offset + size with the storage size would let them through.
  for (const Window w : {Window{0, 6}, Window{6, 0}, Window{3, 3}, Window{1, SIZE_MAX}, Window{SIZE_MAX, 2}}) {
    EXPECT_THROW(Bytes(storage, w.offset, w.size), std::out_of_range) << w.offset << "+" << w.size;
  }
  // The number before the colon is the size of the window, not of its storage, and the bytes
  // follow as two-digit hex.
  EXPECT_EQ(toString(Lit{Lit_9{mid}}), "Lit_9(Bytes[3: 02 03 04])");
}

TEST(SyntaxTypesTest, SerializedHoldsATypeAndItsBytes) {
  // The last field of a TypeRep lists its type arguments, so this is Option applied to Int. The
  // third comparison below drops that argument and has to come out unequal.
  const platform::stream::TypeRep maybeInt{"core", "Option", "Option", {{"prim", "Types", "Int", {}}}};
  const Serialized s{maybeInt, {1, 2}};
  EXPECT_EQ(s, (Serialized{maybeInt, {1, 2}}));
  EXPECT_NE(s, (Serialized{maybeInt, {1}}));
  EXPECT_NE(s, (Serialized{platform::stream::TypeRep{"core", "Option", "Option", {}}, {1, 2}}));
  // Compares just the 11 characters of the constructor name and its parenthesis, which leaves the
  // form of the fields open.
  EXPECT_EQ(toString(s).substr(0, 11), "Serialized(");
  EXPECT_EQ(constructorCount<Serialized>(), 1u);
}

TEST(SyntaxTypesTest, NonEmptyKeepsAtLeastOneElement) {
  // A default-built NonEmpty already has one element, so the rule holds without a special empty
  // state.
  EXPECT_EQ(NonEmpty<int>().size(), 1u);
  EXPECT_EQ(NonEmpty<int>(1, {2, 3}).items(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(NonEmpty<int>::fromVector({4}).head(), 4);
  // An empty vector has no head to offer, so the conversion throws instead of making one up.
  EXPECT_THROW(NonEmpty<int>::fromVector({}), std::invalid_argument);
}

} // namespace
} // namespace platform::syntax
