/*
 * Checks that both ways of building a NonEmpty agree, that fromVector adopts its argument's buffer
 * and rejects an empty list, and how lists print.
 */
#include "platform/base/non_empty.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::base {
namespace {

TEST(NonEmptyTest, HeadAndTailMakeOneListHeadFirst) {
  const NonEmpty<int> list(1, {2, 3});
  EXPECT_EQ(list.head(), 1);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.items(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list, NonEmpty<int>::fromVector({1, 2, 3}));
  EXPECT_NE(list, NonEmpty<int>(1, {2}));
  // The default list holds one value-initialized element, 0 for int, so the invariant holds
  // without arguments.
  EXPECT_EQ(NonEmpty<int>().items(), std::vector<int>{0});
}

TEST(NonEmptyTest, FromVectorTakesOverTheVectorsStorage) {
  std::vector<std::string> items{"a", "b"};
  // Taken before the move: an equal address afterwards shows that the buffer was handed on, not
  // copied.
  const std::string* storage = items.data();
  const auto list = NonEmpty<std::string>::fromVector(std::move(items));
  EXPECT_EQ(list.items().data(), storage);
  EXPECT_THROW(NonEmpty<int>::fromVector({}), std::invalid_argument);
}

TEST(NonEmptyTest, PrintsItsElementsInBrackets) {
  std::ostringstream os;
  os << NonEmpty<int>(7, {8, 9}) << ' ' << NonEmpty<int>(4, {});
  EXPECT_EQ(os.str(), "[7, 8, 9] [4]");
}

} // namespace
} // namespace platform::base
