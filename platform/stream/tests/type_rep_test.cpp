// Type representations of any depth: the writer refuses what the reader refuses, and copying,
// comparing, printing and destroying them take no stack per level.
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/testing/wire_vectors.h"

namespace {

using namespace platform::testing;
using namespace platform::stream;
namespace msg = platform::stream::messages;

TypeRep nestedRep(int depth) {
  TypeRep rep{"p", "m", "leaf", {}};
  for (int i = 1; i < depth; ++i) {
    TypeRep outer{"p", "m", "f", {}};
    outer.arguments.push_back(std::move(rep));
    rep = std::move(outer);
  }
  return rep;
}

TEST(TypeReps, DeeplyNestedOnesFailCleanly) {
  const TypeRep deepest = nestedRep(Reader::maxDepth);
  const LazyByteString ok = platform::bytes::toLazyByteString(binaryTypeRep.put(deepest));
  auto result = runGetOrFail(binaryTypeRep, ok);
  ASSERT_TRUE(decoded(result));
  EXPECT_TRUE(doneOf(result).value == deepest);

  // One level more than the writer writes: three names and one argument, the deepest one.
  const LazyByteString tooDeep =
      platform::bytes::toLazyByteString(binaryString.put("p") + binaryString.put("m") + binaryString.put("f") +
                                        binaryInt.put(1) + binaryTypeRep.put(deepest));
  auto failed = runGetOrFail(binaryTypeRep, tooDeep);
  ASSERT_FALSE(decoded(failed));
  EXPECT_EQ(failureOf(failed).message, msg::tooDeep);
}

// What the reader refuses, the writer refuses: put before copying, write before any byte of the
// level past the limit; a refusal leaves the writer able to write again.
TEST(TypeReps, OneLevelDeeperThanTheReaderAcceptsIsRefusedWhenWritten) {
  const TypeRep tooDeep = nestedRep(Reader::maxDepth + 1);
  const TypeRep farTooDeep = nestedRep(300000);
  const std::vector<std::pair<std::string, std::function<void()>>> writes = {
      {"put", [&] { (void)binaryTypeRep.put(tooDeep); }},
      {"putList",
       [&] {
         (void)binaryTypeRep.putList({TypeRep{}, tooDeep});
       }},
      {"write", [&] { (void)written([&](BufferWriter& w) { binaryTypeRep.write(w, tooDeep); }); }},
      {"put, far too deep", [&] { (void)binaryTypeRep.put(farTooDeep); }},
  };
  for (const auto& [name, write] : writes) {
    try {
      write();
      ADD_FAILURE() << name << " wrote it";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), msg::tooDeepToWrite) << name;
    }
  }
  EXPECT_EQ(written([&](BufferWriter& w) { binaryTypeRep.write(w, nestedRep(Reader::maxDepth)); }).size(),
            platform::bytes::toLazyByteString(binaryTypeRep.put(nestedRep(Reader::maxDepth))).size());
}

// A name that is not well-formed UTF-8 has no encoding: put refuses it before copying, and of a name and a level too
// deep, the one the writer meets first, names before arguments and arguments in order.
TEST(TypeReps, PutRefusesWhatTheWriterMeetsFirst) {
  // What put refuses, which is what the writer refuses.
  const auto refusalOfPut = [](const TypeRep& rep) {
    const std::string put = refusalOf([&rep] { (void)binaryTypeRep.put(rep); });
    EXPECT_EQ(put, refusalOf([&rep] { (void)written([&rep](BufferWriter& w) { binaryTypeRep.write(w, rep); }); }));
    return put;
  };
  const std::string illFormed(msg::illFormedString);
  EXPECT_EQ(refusalOfPut(TypeRep{"p", "m", "\xff", {}}), illFormed);
  EXPECT_EQ(refusalOfPut(TypeRep{"p", "m", "f", {TypeRep{}, TypeRep{"\xc1\xbf", "m", "t", {}}}}), illFormed);
  TypeRep badThenDeep{"p", "m", "f", {}};
  badThenDeep.arguments.push_back(TypeRep{"p", "\xff", "t", {}});
  badThenDeep.arguments.push_back(nestedRep(Reader::maxDepth));
  EXPECT_EQ(refusalOfPut(badThenDeep), illFormed);
  TypeRep deepThenBad{"p", "m", "f", {}};
  deepThenBad.arguments.push_back(nestedRep(Reader::maxDepth));
  deepThenBad.arguments.push_back(TypeRep{"p", "\xff", "t", {}});
  EXPECT_EQ(refusalOfPut(deepThenBad), msg::tooDeepToWrite);
  EXPECT_EQ(refusalOfPut(TypeRep{"p", "m", "\xed\xa0\x80", {}}), "no refusal");
}

TEST(TypeReps, HundredsOfThousandsOfLevelsAreCopiedComparedPrintedAndDestroyed) {
  constexpr std::size_t levels = 300000;
  const TypeRep deep = nestedRep(static_cast<int>(levels));
  TypeRep copy = deep;
  EXPECT_TRUE(copy == deep);
  copy.arguments[0].arguments[0].name = "g";
  EXPECT_FALSE(copy == deep);
  TypeRep assigned;
  assigned = deep;
  EXPECT_TRUE(assigned == deep);
  assigned = std::move(copy);
  EXPECT_FALSE(assigned == deep);

  std::ostringstream printed;
  printed << deep;
  const std::string text = printed.str();
  EXPECT_EQ(text.substr(0, 13), "p:m.f (p:m.f ");
  const std::string innermost = "p:m.leaf" + std::string(levels - 1, ')');
  EXPECT_EQ(text.substr(text.size() - innermost.size()), innermost);
  EXPECT_EQ(text.size(), (levels - 1) * std::string("p:m.f ()").size() + std::string("p:m.leaf").size());
}

TEST(TypeReps, PrintArgumentsInParenthesesInOrder) {
  const TypeRep rep{"c", "O", "Either", {{"p", "T", "Int", {}}, {"c", "O", "Maybe", {{"p", "T", "Char", {}}}}}};
  std::ostringstream printed;
  printed << rep;
  EXPECT_EQ(printed.str(), "c:O.Either (p:T.Int) (c:O.Maybe (p:T.Char))");
}

} // namespace
