// Byte-exact encodings of the wire rules: tags, fields, lists, fieldless constructors, literals,
// byte blocks, serialised values, and what the readers reject.
#include <gtest/gtest.h>

#include "astcodec/astcodec.h"
#include "platform/testing/test_kit.h"

namespace {

using namespace astcodec;
using namespace platform::testing;
using namespace platform::syntax;
using platform::bytes::BufferRequest;
using platform::bytes::runScheduled;

// Pins the codec to exact bytes by comparing hex strings. One helper writes a single value
// directly through a BufferWriter, while the list helper renders the builder from putList, so both
// output routes are covered. Expected bytes pass through the same hex formatting before
// comparison. The later tests go the other way: they decode literal input with runGet, or use
// runGetOrFail where failure is part of the result, with variant index 0 meaning failure.
template <class T> std::string encoded(const Binary<T>& record, const T& value) {
  return hex(written([&](BufferWriter& w) { record.write(w, value); }));
}
template <class T> std::string encodedList(const Binary<T>& record, const std::vector<T>& values) {
  return hex(platform::bytes::toLazyByteString(record.putList(values)));
}
// Parses the expected text and formats it again, so the spacing and letter case of an expectation
// don't matter. Expectations compared without this helper, such as "1f", must already match hex's
// output: lower case, one space between bytes.
std::string h(const char* text) { return hex(bytesOf(text)); }

const char* const kName = "00 00 00 00 00 00 00 01 61 00"; // "a", flavour constructor 0
Name nameA() { return Name{OccName{"a"}, NameFlavour_0{}}; }
Type typeTag16() { return Type{}; } // the field-less constructor 16

TEST(WireRules, TagsAreDeclarationIndicesAndProductsHaveNone) {
  // Even an empty name takes nine bytes: an eight-byte count of zero, then the flavour's tag. Name
  // itself adds no tag because it is a product.
  EXPECT_EQ(encoded(binaryName, Name{OccName{""}, NameFlavour_0{}}), h("00 00 00 00 00 00 00 00 00"));
  EXPECT_EQ(encoded(binaryName, nameA()), h(kName));
  // The string count is in characters, not bytes: U+00E9 has count 1 but occupies two bytes, C3
  // A9. Then come flavour tag 04, namespace byte 01, and the two strings "p" and "M", each with
  // its own eight-byte count.
  EXPECT_EQ(
      encoded(binaryName, Name{OccName{"\xc3\xa9"}, NameFlavour_4{NameSpace::DataName, PkgName{"p"}, ModName{"M"}}}),
      h("00 00 00 00 00 00 00 01 C3 A9 04 01 00 00 00 00 00 00 00 01 70 00 00 00 00 00 00 00 01 4D"));
  // Only the tag is checked here: the first two hex digits are the first byte, and 31 is 1f. The
  // value is wrapped in Exp because the helper deduces T from both arguments, and a bare Exp_31
  // would make them disagree.
  EXPECT_EQ(encoded(binaryExp, Exp(Exp_31{NonEmpty<String>::fromVector({"a"})})).substr(0, 2), "1f");
  EXPECT_EQ(encoded(binaryExp, Exp(Exp_16{{}, Exp(Exp_29{""})})).substr(0, 2), "10");
  EXPECT_EQ(encoded(binaryPat, Pat(Pat_7{Pat(Pat_12{}), nameA(), Pat(Pat_12{})})).substr(0, 2), "07");
  // Tag 05 is the literal's. The next 00 selects the small integer form, whose value follows in
  // four bytes, so zero still takes five bytes after the literal's tag.
  EXPECT_EQ(encoded(binaryLit, Lit(Lit_5{Integer(0)})), h("05 00 00 00 00 00"));
  EXPECT_EQ(encoded(binaryBang, Bang{SourceUnpackedness::SourceUnpack, SourceStrictness::SourceStrictness_1}),
            h("02 01"));
  EXPECT_EQ(encoded(binaryFixity, Fixity{9, FixityDirection::FixityDirection_1}), h("00 00 00 00 00 00 00 09 01"));
  EXPECT_EQ(encoded(binaryFunDep, FunDep{}), h("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
  // Three empty strings give 24 zero bytes and the two pairs of eight-byte integers give 32 more,
  // 56 in all.
  EXPECT_EQ(encoded(binaryLoc, Loc{"", "", "", {0, 0}, {0, 0}}),
            h("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
  // The absent optional f3 is the single final 00; the 00 before it is the tag of NoSig. Setting
  // f3 below turns that final byte into 01, followed by the annotation's name and its empty list's
  // count.
  TypeFamilyHead head{nameA(), {}, FamilyResultSig(NoSig{}), std::nullopt};
  EXPECT_EQ(encoded(binaryTypeFamilyHead, head), h("00 00 00 00 00 00 00 01 61 00  00 00 00 00 00 00 00 00  00  00"));
  head.f3 = InjectivityAnn{nameA(), {}};
  EXPECT_EQ(encoded(binaryTypeFamilyHead, head),
            h("00 00 00 00 00 00 00 01 61 00  00 00 00 00 00 00 00 00  00  01 00 00 00 00 00 00 00 01 61 00"
              "00 00 00 00 00 00 00 00"));
}

TEST(WireRules, FieldlessConstructorsAreOneByte) {
  EXPECT_EQ(encoded(binaryCallconv, Callconv::CCall), "00");
  EXPECT_EQ(encoded(binaryCallconv, Callconv::JavaScript), "04");
  EXPECT_EQ(encoded(binaryOverlap, Overlap::Overlap_3), "03");
  EXPECT_EQ(encoded(binaryRole, Role::Role_3), "03");
  EXPECT_EQ(encoded(binaryPatSynDir, PatSynDir(Unidir{})), "00");
  EXPECT_EQ(encoded(binaryPatSynDir, PatSynDir(ImplBidir{})), "01");
  // Unlike the two constructors above, this one carries a list, so even when empty it writes an
  // eight-byte zero count after its tag.
  EXPECT_EQ(encoded(binaryPatSynDir, PatSynDir(ExplBidir{})), h("02 00 00 00 00 00 00 00 00"));
  EXPECT_EQ(encoded(binaryPhases, Phases(Phases_0{})), "00");
  EXPECT_EQ(encoded(binaryPhases, Phases(Phases_1{7})), h("01 00 00 00 00 00 00 00 07"));
  EXPECT_EQ(encoded(binaryDocLoc, DocLoc(DocLoc_0{})), "00");
  // The pieces are joined with a single space because hex separates bytes that way; without it the
  // strings would differ although the bytes agree.
  EXPECT_EQ(encoded(binaryDocLoc, DocLoc(DocLoc_2{nameA(), 3})),
            h("02") + " " + h(kName) + " " + h("00 00 00 00 00 00 00 03"));
  EXPECT_EQ(encoded(binaryDocLoc, DocLoc(DocLoc_3{typeTag16()})), h("03 10"));
  EXPECT_EQ(encoded(binaryStmt, Stmt(Stmt_4{})), h("04 00 00 00 00 00 00 00 00"));
  // A character is written as bare UTF-8 with no count: U+20AC becomes E2 82 AC. A string holding
  // the same character would have an eight-byte count first.
  EXPECT_EQ(encoded(binaryTyLit, TyLit(TyLit_2{0x20AC})), h("02 E2 82 AC"));
  // The shared encodings are the same value each time.
  EXPECT_EQ(encoded(binaryRole, Role::Role_1), encoded(binaryRole, Role::Role_1));
  // Takes the builder route, put, for a single value; the checks above use write. Both must give
  // the same byte for a fieldless constructor.
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryCallconv.put(Callconv::Prim))), "03");
}

TEST(WireRules, Lists) {
  EXPECT_EQ(encodedList(binaryNameSpace, {NameSpace::DataName, NameSpace::TcClsName}),
            h("00 00 00 00 00 00 00 02 01 02"));
  EXPECT_EQ(encodedList(binaryRole, {Role::Role_0, Role::Role_3, Role::Role_0}), h("00 00 00 00 00 00 00 03 00 03 00"));
  // The empty braces work because T is deduced from the record alone. An empty list is still eight
  // bytes, never zero bytes.
  EXPECT_EQ(encodedList(binaryExp, {}), h("00 00 00 00 00 00 00 00"));
  EXPECT_EQ(encodedList(binaryDocLoc, {DocLoc(DocLoc_0{}), DocLoc(DocLoc_1{nameA()})}),
            h("00 00 00 00 00 00 00 02 00 01") + " " + h(kName));
  // Two counts are nested here: 1 for the list of literals, then tag 08, then 2 for the bytes
  // inside the literal.
  EXPECT_EQ(encodedList(binaryLit, {Lit(Lit_8{{0x01, 0x02}})}),
            h("00 00 00 00 00 00 00 01 08 00 00 00 00 00 00 00 02 01 02"));
  // Maybe [TyVarBndr ()]: absent, then present and empty.
  EXPECT_EQ(encoded(binaryTySynEqn, TySynEqn{std::nullopt, typeTag16(), typeTag16()}), h("00 10 10"));
  // An empty vector is distinct from nullopt on the wire: 01 and a zero count, nine bytes, against
  // the single 00 above. Merging the two cases would lose that difference on reading.
  EXPECT_EQ(encoded(binaryTySynEqn, TySynEqn{std::vector<TyVarBndr<Unit>>{}, typeTag16(), typeTag16()}),
            h("01 00 00 00 00 00 00 00 00 10 10"));
  // [[Stmt]]: the outer count, then each inner list with its own.
  EXPECT_EQ(encoded(binaryStmt, Stmt(Stmt_3{{{}, {Stmt(Stmt_4{})}}})),
            h("03 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 04 00 00 00 00 00 00 00 00"));
}

TEST(WireRules, ListCountsAskForEightBytes) {
  const std::vector<Role> roles{Role::Role_2};
  // The count is written as one eight-byte unit and is not split across buffers. With 7 bytes free
  // it asks for 8 with 0 written so far, and the 64-byte buffer then holds the element too, so
  // there is just one request.
  auto run = runScheduled({7, 64}, binaryRole.putList(roles));
  EXPECT_EQ(run.requests, (std::vector<BufferRequest>{{8, 0}}));
  // With exactly 8 bytes free the count fits, and the request comes from the element instead: 1
  // byte, after 8 already written.
  run = runScheduled({8, 64}, binaryRole.putList(roles));
  EXPECT_EQ(run.requests, (std::vector<BufferRequest>{{1, 8}}));
  EXPECT_EQ(hex(run.bytes), h("00 00 00 00 00 00 00 01 02"));
}

TEST(Literals, Encodings) {
  // Each row is used in both directions. A rational is its numerator then its denominator, each an
  // integer of five bytes here. In the last row the window starts at offset 5 with length 3, so
  // only 01 02 03 is written and the surrounding nines are left out.
  const std::pair<Lit, const char*> cases[] = {
      {Lit_0{U'A'}, "00 41"},
      {Lit_10{U'A'}, "0A 41"},
      {Lit_0{0x20AC}, "00 E2 82 AC"},
      {Lit_1{""}, "01 00 00 00 00 00 00 00 00"},
      {Lit_1{"\xc3\xa9"}, "01 00 00 00 00 00 00 00 01 C3 A9"},
      {Lit_8{{}}, "08 00 00 00 00 00 00 00 00"},
      {Lit_8{{0x01, 0xFF}}, "08 00 00 00 00 00 00 00 02 01 FF"},
      {Lit_2{Integer(5)}, "02 00 00 00 00 05"},
      {Lit_3{Rational(1, 3)}, "03 00 00 00 00 01 00 00 00 00 03"},
      {Lit_9{Bytes(platform::bytes::ByteString({9, 9, 9, 9, 9, 1, 2, 3, 9}), 5, 3)},
       "09 00 00 00 00 00 00 00 03 01 02 03"},
  };
  for (const auto& [lit, bytes] : cases) {
    EXPECT_EQ(encoded(binaryLit, lit), h(bytes));
    // The decoded byte block starts at offset 0 while the original starts at 5, so this equality
    // must compare contents, not offsets.
    EXPECT_TRUE(platform::stream::runGet(binaryLit, whole(bytesOf(bytes))) == lit) << bytes;
  }
  // A literal inside an expression or pattern is stored in place, so the outer tag is followed
  // directly by the literal's tag: 02, 00, 41.
  EXPECT_EQ(encoded(binaryExp, Exp(Exp_2{Lit(Lit_0{U'A'})})), h("02 00 41"));
  EXPECT_EQ(encoded(binaryPat, Pat(Pat_0{Lit(Lit_0{U'A'})})), h("00 00 41"));
}

TEST(Literals, ReadingRejects) {
  // Literal tags end at 0A, so 0B is unknown. The second input has a valid tag but announces three
  // bytes and supplies two.
  for (const char* bytes : {"0B", "08 00 00 00 00 00 00 00 03 01 02"}) {
    EXPECT_EQ(platform::stream::runGetOrFail(binaryLit, whole(bytesOf(bytes))).index(), 0u) << bytes;
  }
}

TEST(Literals, ZeroDenominatorIsReadAndFailsOnUse) {
  // Decodes to numerator 1 and denominator 0. The reader accepts this, so code that receives
  // decoded literals must expect the exception when it uses the fraction.
  const Lit lit = platform::stream::runGet(binaryLit, whole(bytesOf("06 00 00 00 00 01 00 00 00 00 00")));
  const auto& fraction = std::get<Lit_6>(lit.value).f0;
  EXPECT_TRUE(fraction.hasZeroDenominator());
  EXPECT_THROW((void)fraction.toDouble(), std::domain_error);
  EXPECT_THROW((void)encoded(binaryLit, lit), std::domain_error); // writing it back is a use
  // Input need not be in lowest terms: 3/6 is accepted and compares equal to 1/2.
  const Lit half = platform::stream::runGet(binaryLit, whole(bytesOf("03 00 00 00 00 03 00 00 00 00 06")));
  EXPECT_EQ(std::get<Lit_3>(half.value).f0, Rational(1, 2));
}

TEST(ByteBlocks, WrittenAsTheirWindowReadBackAtOffsetZero) {
  // The window begins at the end of the two-byte storage and is empty, so only the zero count is
  // written.
  EXPECT_EQ(encoded(binaryBytes, Bytes(platform::bytes::ByteString({1, 2}), 2, 0)), h("00 00 00 00 00 00 00 00"));
  const Bytes block(platform::bytes::ByteString({0, 0, 0, 0, 0, 1, 2, 3}), 5, 3);
  EXPECT_EQ(encoded(binaryBytes, block), h("00 00 00 00 00 00 00 03 01 02 03"));
  const Bytes read = platform::stream::runGet(binaryBytes, whole(bytesOf("00 00 00 00 00 00 00 03 01 02 03")));
  EXPECT_EQ(read.offset(), 0u);
  EXPECT_EQ(read.size(), 3u);
  EXPECT_TRUE(read == block);
  EXPECT_EQ(encodedList(binaryBytes, {Bytes(platform::bytes::ByteString({0, 1, 0x0A, 0x0B, 0x0C}), 2, 2)}),
            h("00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 0A 0B"));
  // The count promises five bytes but three follow; the reader must fail and not return a shorter
  // block.
  EXPECT_EQ(platform::stream::runGetOrFail(binaryBytes, whole(bytesOf("00 00 00 00 00 00 00 05 01 02 03"))).index(),
            0u);
}

TEST(SerializedValues, TypeRepresentationThenTheBytes) {
  const platform::stream::TypeRep rep{"p", "M", "T", {}};
  // The type representation's bytes come from its own codec, so the checks below pin only what
  // follows them: an eight-byte count and the payload.
  const std::string repBytes =
      hex(written([&](BufferWriter& w) { platform::stream::Codec<platform::stream::TypeRep>::write(w, rep); }));
  EXPECT_EQ(encoded(binarySerialized, Serialized{rep, {}}), repBytes + " " + h("00 00 00 00 00 00 00 00"));
  EXPECT_EQ(encoded(binarySerialized, Serialized{rep, {1, 2, 3}}),
            repBytes + " " + h("00 00 00 00 00 00 00 03 01 02 03"));
  const auto bytes = written([&](BufferWriter& w) { binarySerialized.write(w, Serialized{rep, {0, 0xFF}}); });
  EXPECT_TRUE(platform::stream::runGet(binarySerialized, whole(bytes)) == (Serialized{rep, {0, 0xFF}}));
  // Dropping the last byte leaves a count of 2 with one byte of payload, which must fail.
  EXPECT_EQ(platform::stream::runGetOrFail(binarySerialized, whole({bytes.begin(), bytes.end() - 1})).index(), 0u);
}

TEST(Reading, FixedExamples) {
  const Fixity fixity = platform::stream::runGet(binaryFixity, whole(bytesOf("00 00 00 00 00 00 00 09 01")));
  EXPECT_EQ(fixity.precedence, 9);
  EXPECT_EQ(fixity.direction, FixityDirection::FixityDirection_1);
  // Decoding stops after the value and hands back what it did not use: 02 is consumed and 07
  // remains. Trailing input is therefore not an error.
  auto callconv = platform::stream::runGetOrFail(binaryCallconv, whole(bytesOf("02 07")));
  ASSERT_TRUE(decoded(callconv));
  EXPECT_EQ(doneOf(callconv).value, Callconv::CApi);
  EXPECT_EQ(hex(doneOf(callconv).remaining), "07");
  const Exp strings = platform::stream::runGet(
      binaryExp, whole(bytesOf("1F 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 01 61 00 00 00 00 00 00 00 01 62")));
  EXPECT_EQ(std::get<Exp_31>(strings.value).f0.items(), (std::vector<String>{"a", "b"}));
}

TEST(Reading, EmptyNonEmptyListFailsAfterItsCount) {
  // The failure is reported at offset 9, after one tag byte and eight count bytes, and AA is left
  // unread.
  auto result = platform::stream::runGetOrFail(binaryExp, whole(bytesOf("1F 00 00 00 00 00 00 00 00 AA")));
  EXPECT_TRUE(failedAt(result, 9, platform::stream::messages::emptyNonEmptyList, "aa"));
}

TEST(Reading, TagsAtTheCountAreRejectedBeforeAnyField) {
  // Each tag equals its type's constructor count, the first value out of range: 32 for
  // expressions, 5 for calling conventions, 3 for namespaces. The lambdas reduce differently typed
  // results to an index so they can share one array.
  const std::pair<Byte, std::function<std::size_t(const LazyByteString&)>> cases[] = {
      {0x20, [](const LazyByteString& in) { return platform::stream::runGetOrFail(binaryExp, in).index(); }},
      {0x05, [](const LazyByteString& in) { return platform::stream::runGetOrFail(binaryCallconv, in).index(); }},
      {0x03, [](const LazyByteString& in) { return platform::stream::runGetOrFail(binaryNameSpace, in).index(); }},
  };
  for (const auto& [tag, decode] : cases) EXPECT_EQ(decode(whole({tag})), 0u) << int(tag);
}

TEST(Reading, HugeCountsFailWithoutReservingForThem) {
  // A list of expressions, and the magnitude of an integer literal, each announcing 2^62 elements.
  for (const char* bytes : {"16 40 00 00 00 00 00 00 00 1D 00", "02 02 01 01 40 00 00 00 00 00 00 00 05"}) {
    auto result = platform::stream::runGetOrFail(binaryExp, whole(bytesOf(bytes)));
    ASSERT_FALSE(decoded(result)) << bytes;
    EXPECT_EQ(failureOf(result).message, platform::stream::messages::endOfInput);
  }
}

} // namespace
