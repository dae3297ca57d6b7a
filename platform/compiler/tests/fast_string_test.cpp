#include "platform/compiler/fast_string.h"
#include "platform/compiler/module_name.h"
#include "platform/compiler/name.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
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

// std::hash<std::string_view> is the same in every process, so anyone can make strings that agree
// in its low bits, as a hostile string table may hold. Those must not share one run of the
// index's probes: finding any interned string visits few slots, whatever else was interned.
TEST(FastString, StringsAgreeingInTheStandardHashDoNotShareAProbeRun) {
  constexpr std::size_t count = 1'000, mask = (std::size_t{1} << 12) - 1;
  std::vector<std::string> texts;
  char text[24] = {'h', '-'};
  for (std::size_t i = 0; texts.size() < count; ++i) {
    const std::string_view s(text, static_cast<std::size_t>(std::to_chars(text + 2, std::end(text), i).ptr - text));
    if ((std::hash<std::string_view>{}(s)&mask) == 0) texts.emplace_back(s);
  }
  std::vector<FastString> interned;
  for (const auto& t : texts) interned.emplace_back(t);
  std::set<std::int32_t> keys;
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(interned[i].view(), texts[i]);
    EXPECT_EQ(FastString(texts[i]), interned[i]);
    keys.insert(interned[i].uniqueKey());
  }
  EXPECT_EQ(keys.size(), count);
  // Hashes the index cannot tell from random ones keep the longest probe short at any table size
  // (at most 17 slots in 300 runs at half full, the fullest the table gets); strings that share
  // their first slot need as many slots as there are of them.
  EXPECT_LE(detail::longestInternProbe(), 40u);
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
