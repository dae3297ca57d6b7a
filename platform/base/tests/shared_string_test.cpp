#include "platform/base/shared_string.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace platform::base {
namespace {

TEST(SharedStringTest, OneWordHoldingShortTextInlineAndLongTextShared) {
  static_assert(sizeof(SharedString) == sizeof(void*));
  for (const std::string& text : {std::string(), std::string("a"), std::string("Prelude"),
                                  std::string("Data.Map.Internal"), std::string(5000, 'x')}) {
    const SharedString s(text);
    EXPECT_EQ(s.view(), text);
    EXPECT_EQ(s.size(), text.size());
    EXPECT_EQ(s.str(), text);
  }
  const SharedString longText("GHC.Internal.Base");
  const SharedString copy = longText;
  EXPECT_EQ(copy.data(), longText.data()); // copies share the block
  const SharedString shortText("Main");
  EXPECT_EQ(SharedString(shortText).view(), "Main");
}

// Every length up to just past the inline capacity, with bytes that differ from each other (zero and
// high bytes among them), taken from inside a larger buffer.
TEST(SharedStringTest, HoldsEveryShortLengthByteForByte) {
  const std::string buffer("\xFF\x01\x80"
                           "abc\0\x7F"
                           "defgh",
                           14);
  for (std::size_t at = 0; at < 3; ++at) {
    for (std::size_t n = 0; n <= SharedString::inlineCapacity + 2 && at + n <= buffer.size(); ++n) {
      const std::string_view text(buffer.data() + at, n);
      const SharedString s(text);
      EXPECT_EQ(s.view(), text) << "at " << at << ", " << n << " bytes";
      EXPECT_EQ(s, SharedString(std::string(text))) << "at " << at << ", " << n << " bytes";
    }
  }
}

// A short string from its bytes in one word, first byte lowest: the same value as from the text.
TEST(SharedStringTest, AShortStringFromTheBytesOfAWord) {
  EXPECT_EQ(SharedString::ofInlineBytes(0, 0), SharedString());
  EXPECT_EQ(SharedString::ofInlineBytes(0x636261, 3).view(), "abc");
  EXPECT_EQ(SharedString::ofInlineBytes(0x0067666564636261, 7), SharedString("abcdefg"));
  EXPECT_EQ(SharedString::ofInlineBytes(0x00FF000100, 4).view(), std::string_view("\0\1\0\xFF", 4));
}

TEST(SharedStringTest, ComparesAndPrintsByContent) {
  EXPECT_EQ(SharedString("Data.List.NonEmpty"), SharedString(std::string("Data.List.NonEmpty")));
  EXPECT_NE(SharedString("abc"), SharedString("abd"));
  EXPECT_LT(SharedString("abc"), SharedString("abcd"));
  EXPECT_EQ(SharedString("x"), "x");
  std::ostringstream os;
  os << SharedString("text") << ' ' << SharedString("a longer text");
  EXPECT_EQ(os.str(), "text a longer text");
}

TEST(SharedStringTest, MovedFromIsEmptyAndAssignmentReleases) {
  SharedString a("a shared block of text");
  SharedString b = std::move(a);
  EXPECT_TRUE(a.empty()); // NOLINT: moved-from is the empty string
  a = b;
  b = SharedString("short");
  EXPECT_EQ(a.view(), "a shared block of text");
  EXPECT_EQ(b.view(), "short");
}

// A batch: short strings inline, strings up to maxInRun bytes in shared runs, longer ones in blocks
// of their own; every one the same value as a string built alone, whether the batch or the
// strings go first.
TEST(SharedStringTest, ABatchBuildsTheSameValuesInSharedRuns) {
  using Batch = SharedString::Batch;
  const std::string lengths[] = {std::string("Main"), std::string(8, 'a'), std::string(Batch::maxInRun, 'b'),
                                 std::string(Batch::maxInRun + 1, 'c'), std::string(5000, 'd')};
  std::vector<SharedString> kept;
  std::vector<SharedString> copies;
  {
    Batch batch;
    for (int round = 0; round < 40; ++round) { // enough strings to fill several runs
      for (const std::string& text : lengths) {
        const SharedString s = batch.make(text);
        EXPECT_EQ(s.view(), text);
        EXPECT_EQ(s, SharedString(text));
        if (round % 2 == 0) copies.push_back(s); // dropped below, while the batch still fills runs
        kept.push_back(s);
      }
    }
    EXPECT_EQ(kept[1].data(), copies[1].data()); // copies share the string's room
    copies.clear();
  }
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].view(), lengths[i % std::size(lengths)]);
  // Strings dropped in an order of their own, the last one keeping its run alive.
  for (std::size_t i = 0; i + 1 < kept.size(); i += 2) kept[i] = SharedString();
  for (std::size_t i = 1; i < kept.size(); i += 2) EXPECT_EQ(kept[i].view(), lengths[i % std::size(lengths)]);
  kept.erase(kept.begin(), kept.end() - 1);
  EXPECT_EQ(kept.back().view(), lengths[(40 * std::size(lengths) - 1) % std::size(lengths)]);
}

// A batch that makes nothing, or only short strings, allocates nothing; one whose strings are all
// gone frees its runs when it goes (leaks fail the sanitizer builds).
TEST(SharedStringTest, ABatchOfShortStringsHoldsNoRun) {
  SharedString::Batch unused;
  SharedString::Batch shortOnes;
  EXPECT_EQ(shortOnes.make("abc").view(), "abc");
  SharedString::Batch emptied;
  { const SharedString gone = emptied.make("a string in a run"); }
  EXPECT_EQ(emptied.make("another string in the run").view(), "another string in the run");
}

} // namespace
} // namespace platform::base
