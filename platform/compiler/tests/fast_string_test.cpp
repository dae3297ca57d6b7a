#include "platform/compiler/fast_string.h"
#include "platform/compiler/module_name.h"
#include "platform/compiler/name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::compiler {
namespace {

TEST(FastString, EqualBytesShareOneEntryAndKey) {
  FastString a("interned-a");
  FastString b(std::string("interned-") + "a");
  FastString c("interned-c");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.uniqueKey(), b.uniqueKey());
  EXPECT_NE(a, c);
  EXPECT_NE(a.uniqueKey(), c.uniqueKey());
  EXPECT_EQ(a.view(), "interned-a");
  EXPECT_EQ(a.bytes().size(), 10u);
  EXPECT_EQ(FastString(), FastString(""));
  EXPECT_TRUE(FastString().empty());
}

TEST(FastString, BytesMayHoldZeroesAndAreCopiedFromTheSource) {
  std::vector<std::uint8_t> buffer{'x', 0, 'y'};
  FastString s = mkFastStringBytes(buffer.data(), buffer.size());
  buffer.assign({'z', 'z', 'z'});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s.view(), std::string_view("x\0y", 3));
  EXPECT_EQ(s, FastString(std::string_view("x\0y", 3)));
  EXPECT_NE(s, FastString("x"));
}

TEST(FastString, BatchInterningMatchesOneAtATime) {
  const FastString known("batch-known");
  std::vector<std::string> texts{"batch-new", "batch-known", "batch-new", ""};
  for (int i = 0; i < 50; ++i) texts.push_back("batch-" + std::to_string(i));
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  const std::vector<FastString> batch = mkFastStringsBytes(views);
  ASSERT_EQ(batch.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(batch[i], FastString(texts[i])) << texts[i];
  EXPECT_EQ(batch[0], batch[2]);
  EXPECT_EQ(batch[1], known);
  EXPECT_TRUE(mkFastStringsBytes({}).empty());
}

TEST(FastString, WrappersOrderByKeyOrByText) {
  FastString late("zz-ordering-first"), early("aa-ordering-second");
  EXPECT_LT(NonDetFastString{late}, NonDetFastString{early}); // interned first, smaller key
  EXPECT_LT(LexicalFastString{early}, LexicalFastString{late});
  EXPECT_LT(mkModuleName("Data.List"), mkModuleName("Data.Map"));
  EXPECT_EQ(moduleNameFS(mkModuleName("M")), FastString("M"));
}

TEST(Name, HandsBackWhatWasWrappedAndNothingElse) {
  struct Mine {
    int id;
  };
  Name n(Mine{42});
  ASSERT_NE(n.as<Mine>(), nullptr);
  EXPECT_EQ(n.as<Mine>()->id, 42);
  EXPECT_EQ(n.as<int>(), nullptr);
  EXPECT_TRUE(Name().empty());
  EXPECT_EQ(Name().as<Mine>(), nullptr);
}

} // namespace
} // namespace platform::compiler
