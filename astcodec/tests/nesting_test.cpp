// Deeply nested input fails cleanly; trees at the nesting limit encode, decode and are destroyed
// without exhausting the stack; the writer refuses what the reader would refuse.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "astcodec/astcodec.h"
#include "astcodec/tests/nested_values.h"
#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace {

using namespace astcodec;
using namespace platform::testing;
using namespace platform::syntax;

constexpr Byte kParens = 26; // the expression constructor whose only field is an expression

using astcodec::testing::chain;
using astcodec::testing::nested;

// The limit is large enough for real programs.
static_assert(maxNestingDepth >= 2000);

TEST(Nesting, MegabytesOfOneSelfNestingTagFailCleanlyAtTheLimit) {
  const std::vector<Byte> input(3 << 20, kParens);
  auto result = platform::stream::runGetOrFail(binaryExp, whole(input));
  EXPECT_TRUE(failedAt(result, maxNestingDepth, platform::stream::messages::tooDeep));
  // The same inside a list of expressions (tag 22, count 1). Built in one piece: GCC 12 at -O3
  // warns, falsely, of a range inserted at the end of a vector it knows to hold one byte.
  std::vector<Byte> inList = bytesOf("16 00 00 00 00 00 00 00 01");
  inList.insert(inList.end(), input.begin(), input.begin() + 100000);
  auto listed = platform::stream::runGetOrFail(binaryExp, whole(inList));
  ASSERT_FALSE(decoded(listed));
  EXPECT_EQ(failureOf(listed).message, platform::stream::messages::tooDeep);
}

// The bytes of `levels` nested expressions: a parentheses tag per level, then the empty string
// literal (its tag, then a count of zero).
std::vector<Byte> nestedBytes(int levels) {
  std::vector<Byte> bytes(static_cast<std::size_t>(levels - 1), kParens);
  const std::vector<Byte> leaf = bytesOf("1D 00 00 00 00 00 00 00 00");
  bytes.insert(bytes.end(), leaf.begin(), leaf.end());
  return bytes;
}

TEST(Nesting, TreeAtTheLimitEncodesDecodesAndIsDestroyed) {
  const Exp deepest = nested(maxNestingDepth);
  const auto bytes = written([&](BufferWriter& w) { binaryExp.write(w, deepest); });
  EXPECT_EQ(hex(bytes), hex(nestedBytes(maxNestingDepth)));
  auto result = platform::stream::runGetOrFail(binaryExp, whole(bytes));
  ASSERT_TRUE(decoded(result));
  EXPECT_TRUE(doneOf(result).value == deepest);
}

// One level deeper than the reader accepts: put refuses it before returning any byte, and get
// fails at the level past the limit.
TEST(Nesting, OneLevelDeeperIsRefusedByPutAndByGet) {
  const Exp tooDeep = nested(maxNestingDepth + 1);
  const std::string refusal(platform::stream::messages::tooDeepToWrite);
  EXPECT_EQ(refusalOf([&] { (void)platform::bytes::toLazyByteString(binaryExp.put(tooDeep)); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)written([&](BufferWriter& w) { binaryExp.write(w, tooDeep); }); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)platform::bytes::toLazyByteString(binaryExp.putList({Exp(), tooDeep})); }), refusal);
  // Inside another value, through a box, the count goes on.
  const Exp wrapped(Exp_26{nested(maxNestingDepth)});
  EXPECT_EQ(refusalOf([&] { (void)platform::bytes::toLazyByteString(binaryExp.put(wrapped)); }), refusal);
  // A refusal leaves the writer able to write the deepest accepted value again.
  EXPECT_EQ(written([&](BufferWriter& w) { binaryExp.write(w, nested(maxNestingDepth)); }).size(),
            nestedBytes(maxNestingDepth).size());

  auto rejected = platform::stream::runGetOrFail(binaryExp, whole(nestedBytes(maxNestingDepth + 1)));
  EXPECT_TRUE(failedAt(rejected, maxNestingDepth, platform::stream::messages::tooDeep));
}

constexpr int farTooDeep = 200000;

// A caller may build a value of any depth; put and putList refuse it before copying it into their
// builder (a copy would take stack per level), and write before writing the level past the limit.
TEST(Nesting, PutRefusesAValueOfAnyDepthBeforeCopyingIt) {
  const std::string refusal(platform::stream::messages::tooDeepToWrite);
  // Values this deep are only ever moved: copying one would take stack per level. The value is
  // moved into the second of two elements, not pushed after the first: GCC 12 at -O3 warns,
  // falsely, of a push onto a vector it knows to hold one element.
  const auto listOf = [](auto value) {
    std::vector<decltype(value)> list(2);
    list.back() = std::move(value);
    return list;
  };
  const auto deepType = [](int levels) {
    return chain(levels, Type(Type_26{}), [](Type t) { return Type_12{std::move(t)}; });
  };
  const Exp exp = nested(farTooDeep);
  EXPECT_EQ(refusalOf([&] { (void)binaryExp.put(exp); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)binaryExp.putList(listOf(nested(farTooDeep))); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)written([&](BufferWriter& w) { binaryExp.write(w, exp); }); }), refusal);
  const Pat pat = chain(farTooDeep, Pat(Pat_12{}), [](Pat p) { return Pat_8{std::move(p)}; });
  EXPECT_EQ(refusalOf([&] { (void)binaryPat.put(pat); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)binaryType.put(deepType(farTooDeep)); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)binaryType.putList(listOf(deepType(farTooDeep))); }), refusal);
  // A statement around an expression, and a binder whose kind is the deep type.
  EXPECT_EQ(refusalOf([&] { (void)binaryStmt.put(Stmt(Stmt_2{nested(farTooDeep)})); }), refusal);
  const auto binder = [&](int levels) {
    return TyVarBndr<Specificity>(TyVarBndr_1<Specificity>{Name{}, Specificity::SpecifiedSpec, deepType(levels)});
  };
  EXPECT_EQ(refusalOf([&] { (void)binaryTyVarBndrSpecificity.put(binder(farTooDeep)); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)binaryTyVarBndrSpecificity.putList(listOf(binder(farTooDeep))); }), refusal);
  // The stream framework's records over the syntax-tree records check before they copy too.
  static constexpr auto expressions = platform::stream::binaryList<binaryExp>();
  static constexpr auto optionalExpression = platform::stream::binaryMaybe<binaryExp>();
  static constexpr auto twoExpressions = platform::stream::binaryPair<binaryExp, binaryExp>();
  static constexpr auto threeValues = platform::stream::binaryTriple<binaryPat, binaryUnit, binaryExp>();
  static constexpr auto pairsOfExpressions = platform::stream::binaryList<twoExpressions>();
  EXPECT_EQ(refusalOf([&] { (void)expressions.put(listOf(nested(farTooDeep))); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)expressions.putList(listOf(listOf(nested(farTooDeep)))); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)optionalExpression.put(std::optional<Exp>(nested(farTooDeep))); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)optionalExpression.putList(listOf(std::optional<Exp>(nested(farTooDeep)))); }),
            refusal);
  EXPECT_EQ(refusalOf([&] { (void)twoExpressions.put({Exp(), nested(farTooDeep)}); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)twoExpressions.putList(listOf(std::pair(nested(farTooDeep), Exp()))); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)threeValues.put({Pat(), Unit{}, nested(farTooDeep)}); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)pairsOfExpressions.put(listOf(std::pair(Exp(), nested(farTooDeep)))); }), refusal);
  // The binder counts as a level: a kind at the limit is one level too deep inside it.
  EXPECT_EQ(refusalOf([&] { (void)binaryTyVarBndrSpecificity.put(binder(maxNestingDepth)); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)binaryType.put(deepType(maxNestingDepth)); }), "no refusal");
}

// The type representation of a serialised value counts its levels as the reader does.
TEST(Nesting, ASerialisedValuesTypeIsBoundedAsTheReaderBoundsIt) {
  const auto serialized = [](int levels) { return Serialized{astcodec::testing::nestedTypeRep(levels), {7}}; };
  const Serialized deepest = serialized(maxNestingDepth);
  auto result = platform::stream::runGetOrFail(binarySerialized,
                                               platform::bytes::toLazyByteString(binarySerialized.put(deepest)));
  ASSERT_TRUE(decoded(result));
  EXPECT_TRUE(doneOf(result).value == deepest);
  const std::string refusal(platform::stream::messages::tooDeepToWrite);
  EXPECT_EQ(refusalOf([&] { (void)binarySerialized.put(serialized(maxNestingDepth + 1)); }), refusal);
  EXPECT_EQ(
      refusalOf([&] { (void)written([&](BufferWriter& w) { binarySerialized.write(w, serialized(farTooDeep)); }); }),
      refusal);
}

// A non-empty list moved from holds nothing, which no reader accepts: refused by put before any
// byte, and by write, wherever it is.
// Each writer keeps its own count of the levels open on it: a value written on a writer of its
// own while a binder is being written on another (here, by the binder's flag record) starts from
// no level open, so a tree at the limit is written there.
void writeFlagAfterATreeAtTheLimit(BufferWriter& w, const Specificity& flag) {
  const auto tree = platform::bytes::toLazyByteString(binaryExp.put(nested(maxNestingDepth)));
  if (tree.size() == 0) throw std::logic_error("the tree was not written");
  binarySpecificity.write(w, flag);
}
inline constexpr Binary<Specificity> flagWritingATree{binarySpecificity.put, binarySpecificity.get,
                                                      binarySpecificity.putList, &writeFlagAfterATreeAtTheLimit,
                                                      binarySpecificity.writeList};
inline constexpr auto binderWritingATree = binaryTyVarBndr<flagWritingATree>();

TEST(Nesting, EachWriterCountsTheLevelsOpenOnItself) {
  const TyVarBndr<Specificity> binder(TyVarBndr_0<Specificity>{Name{}, Specificity::SpecifiedSpec});
  const auto bytes = written([&](BufferWriter& w) { binderWritingATree.write(w, binder); });
  // Tag 0, the empty name (an empty string, then the flavour's tag 0), the flag 0.
  EXPECT_EQ(hex(bytes), hex(bytesOf("00 00 00 00 00 00 00 00 00 00 00")));
}

TEST(Nesting, AnEmptiedNonEmptyListIsRefused) {
  Exp_31 names{NonEmpty<String>("a", {})};
  const NonEmpty<String> taken = std::move(names.f0);
  ASSERT_EQ(names.f0.size(), 0u);
  const Exp emptied(names);
  const std::string refusal(platform::stream::messages::emptyNonEmptyList);
  EXPECT_EQ(refusalOf([&] { (void)binaryExp.put(emptied); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)binaryExp.putList({Exp(), emptied}); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)binaryExp.put(Exp(Exp_26{emptied})); }), refusal);
  EXPECT_EQ(refusalOf([&] { (void)written([&](BufferWriter& w) { binaryExp.write(w, emptied); }); }), refusal);
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryExp.put(Exp(Exp_31{taken})))),
            hex(bytesOf("1F 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 01 61")));
}

// Text that is not well-formed UTF-8 has no encoding: put and putList refuse it before copying it into their
// builder, wherever it lies (a string literal, a name, a type representation's name, the framework's own strings and
// characters, and records built over the syntax-tree records).
TEST(Nesting, PutRefusesIllFormedTextBeforeCopyingIt) {
  const std::string illFormed(platform::stream::messages::illFormedString);
  const Exp literal(Exp_28{"\xff"});
  const Exp variable(Exp_0{Name{OccName{"a\xc0\x80"}, NameFlavour{}}});
  const Exp deeper(Exp_26{Exp(Exp_0{Name{OccName{"ok"}, NameFlavour{NameFlavour_1{ModName{"M\xed\xa0"}}}}})});
  static constexpr auto expressions = platform::stream::binaryList<binaryExp>();
  static constexpr auto optionalString = platform::stream::binaryMaybe<platform::stream::binaryString>();
  const std::vector<std::pair<const char*, std::function<void()>>> puts{
      {"string literal", [&] { (void)binaryExp.put(literal); }},
      {"name", [&] { (void)binaryExp.put(variable); }},
      {"module name inside a level", [&] { (void)binaryExp.put(deeper); }},
      {"list of expressions",
       [&] {
         (void)binaryExp.putList({Exp(), variable});
       }},
      {"framework list",
       [&] {
         (void)expressions.put({Exp(), literal});
       }},
      {"type representation",
       [] {
         (void)binarySerialized.put(Serialized{platform::stream::TypeRep{"p", "M\xff", "T"}, {}});
       }},
      {"framework string", [] { (void)platform::stream::binaryString.put("\x80"); }},
      {"framework strings",
       [] {
         (void)platform::stream::binaryString.putList({"a", "\xf5\x80\x80\x80"});
       }},
      {"optional string", [] { (void)optionalString.put(std::optional<std::string>("\xe0\x80\x80")); }},
  };
  for (const auto& [what, put] : puts) EXPECT_EQ(refusalOf(put), illFormed) << what;
  EXPECT_EQ(refusalOf([] { (void)platform::stream::binaryChar.put(U'\x110000'); }),
            platform::stream::messages::invalidCodePoint);
  // Well-formed text, three-byte surrogate forms included, is written.
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryExp.put(Exp(Exp_28{"\xed\xa0\x80"})))),
            hexOf("1C 00 00 00 00 00 00 00 01 ED A0 80"));
}

// A list holding a value without an encoding is refused by the list writers over the syntax-tree
// records before the list's count: the writer holds nothing of the list.
inline constexpr auto binderOfSpecificity = binaryTyVarBndr<binarySpecificity>();
TEST(Nesting, ARefusedListLeavesNoBytesBehind) {
  const Exp literal(Exp_28{"\xff"});
  const std::vector<Exp> exps{Exp(), Exp(Exp_28{"ok"}), literal};
  const TyVarBndr<Specificity> good(TyVarBndr_0<Specificity>{Name{}, Specificity::SpecifiedSpec});
  const TyVarBndr<Specificity> bad(
      TyVarBndr_0<Specificity>{Name{OccName{"a\xc0\x80"}, NameFlavour{}}, Specificity::SpecifiedSpec});
  const std::vector<TyVarBndr<Specificity>> binders{good, bad};
  static constexpr auto expressions = platform::stream::binaryList<binaryExp>();
  using BinderCodec = astcodec::core::BinderCodec<binarySpecificity>;
  const std::vector<std::pair<const char*, std::function<void(BufferWriter&)>>> writes{
      {"binaryExp.writeList", [&](BufferWriter& w) { binaryExp.writeList(w, exps); }},
      {"framework list of expressions", [&](BufferWriter& w) { expressions.write(w, exps); }},
      {"the codec's writeList",
       [&](BufferWriter& w) { platform::stream::Codec<Exp>::writeList(w, std::span<const Exp>(exps)); }},
      {"binder record's writeList", [&](BufferWriter& w) { binderOfSpecificity.writeList(w, binders); }},
      {"binder codec's writeList",
       [&](BufferWriter& w) { BinderCodec::writeList(w, std::span<const TyVarBndr<Specificity>>(binders)); }},
  };
  const std::string illFormed(platform::stream::messages::illFormedString);
  // Not a structured binding: clang 14 refuses to capture one in a lambda.
  for (const auto& entry : writes) {
    const auto bytes = written([&](BufferWriter& w) {
      w.writeByte(0xA5);
      EXPECT_EQ(refusalOf([&] { entry.second(w); }), illFormed) << entry.first;
      w.writeByte(0x5A);
    });
    EXPECT_EQ(hex(bytes), hexOf("A5 5A")) << entry.first;
  }
}

// A list of syntax-tree values written directly through the framework's door (the record of
// std::vector<Exp>, and lists of such lists) holds nothing of a list refused late: in one buffer,
// and where the list would cross several small ones, of a driver that cannot take bytes back
// (refused before the list leaves its first buffer) and of a lazy byte string (taken back); what
// came before it stays.
inline constexpr auto expressionVectors = platform::stream::binaryOf<std::vector<Exp>>();
inline constexpr auto listsOfExpressionVectors = platform::stream::binaryList<expressionVectors>();
TEST(Nesting, ARefusedSyntaxVectorLeavesNoBytesBehind) {
  std::vector<Exp> late(12, Exp(Exp_28{"literal"}));
  late.emplace_back(Exp_28{"\xed\xa0\x80\xff"});
  const std::vector<std::vector<Exp>> lists{std::vector<Exp>(5, Exp(Exp_28{"x"})), late};
  const std::vector<std::pair<const char*, std::function<void(BufferWriter&)>>> writes{
      {"the record's writer", [&](BufferWriter& w) { expressionVectors.write(w, late); }},
      {"through the record", [&](BufferWriter& w) { platform::stream::writeThrough(expressionVectors, w, late); }},
      {"the codec", [&](BufferWriter& w) { platform::stream::Codec<std::vector<Exp>>::write(w, late); }},
      {"a framework list of them", [&](BufferWriter& w) { listsOfExpressionVectors.write(w, lists); }},
      {"the codec of a list of them",
       [&](BufferWriter& w) { platform::stream::Codec<std::vector<std::vector<Exp>>>::write(w, lists); }},
  };
  const std::string illFormed(platform::stream::messages::illFormedString);
  for (const std::size_t size : {std::size_t{16}, std::size_t{64}, std::size_t{1} << 20}) {
    for (const auto& entry : writes) {
      const auto write = [&](BufferWriter& w) {
        w.writeByte(0xA5);
        EXPECT_EQ(refusalOf([&] { entry.second(w); }), illFormed) << entry.first;
        w.writeByte(0x5A);
      };
      EXPECT_EQ(hex(flat(platform::bytes::runScheduled({size}, write).bytes)), hexOf("A5 5A"))
          << entry.first << ", buffers of " << size;
      EXPECT_EQ(hex(platform::bytes::toLazyByteStringWith(size, size, write)), hexOf("A5 5A"))
          << entry.first << ", lazy chunks of " << size;
    }
  }
}

// Printing, for diagnostics, prints sums nested past the limit as an elision marker.
TEST(Nesting, PrintingElidesWhatLiesPastTheLimit) {
  const std::string atTheLimit = toString(nested(maxPrintNesting));
  EXPECT_EQ(atTheLimit.find(elidedSum), std::string::npos);
  const std::string innermost = "Exp_29(\"\")" + std::string(maxPrintNesting - 1, ')');
  EXPECT_EQ(atTheLimit.substr(atTheLimit.size() - innermost.size()), innermost);
  const std::string deeper = toString(nested(farTooDeep));
  const std::string elided = std::string(elidedSum) + std::string(maxPrintNesting, ')');
  ASSERT_GE(deeper.size(), elided.size());
  EXPECT_EQ(deeper.substr(deeper.size() - elided.size()), elided);
  EXPECT_EQ(deeper.find(elidedSum), deeper.size() - elided.size());
}

} // namespace
