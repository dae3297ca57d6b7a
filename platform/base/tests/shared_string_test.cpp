#include "platform/base/shared_string.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

} // namespace
} // namespace platform::base
