// What a failed allocation leaves behind in a string table: a mention is all or nothing, so a list
// of mentions that fails part way can be written again and its table still written and read. The
// global operator new of this program can be told to fail at a given allocation.
#include "handlecodec/tests/support.h"
#include "platform/testing/counted_new.h"

#include <new>
#include <string>
#include <vector>

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::compiler::FastString;
using platform::testing::allocations;
using platform::testing::failingAllocation;

// A list of strings under a new table, each allocation of its writing failed in turn: after each
// failure the list is written again from its start, then the table after it, and both read back.
TEST(StringTable, AMentionThatFailsToAllocateLeavesTheTableAsItWas) {
  // 120 strings new to the table, mentioned up to three times each.
  std::vector<FastString> strings;
  for (int i = 0; i < 300; ++i) strings.emplace_back("failing-" + std::to_string(i % 120));
  const Int listBytes = 2 + 300; // the count 300 in two bytes, then mentions of indices below 128
  long failures = 0;
  for (long point = 1;; ++point) {
    SCOPED_TRACE(point);
    BinHandle h = openBinMem(4);
    auto [writing, table, writeTable] = initFSTable(h);
    binaryFastString.put_(writing, strings[7]);
    bool failed = false;
    failingAllocation = allocations + point;
    try {
      binaryList<binaryFastString>.put_(writing, strings);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    failingAllocation = -1;
    if (!failed) break;
    ++failures;
    EXPECT_EQ(*table.fs_tab_next, static_cast<Int>(table.fs_tab_map->size()));

    seekBin(writing, 1);
    binaryList<binaryFastString>.put_(writing, strings);
    EXPECT_EQ(h.cursor(), 1 + listBytes);
    ASSERT_EQ(writeTable(), 120);

    BinHandle r = handleOver(written(h));
    seekBin(r, 1 + listBytes);
    const Dictionary dictionary = getDictionary(r);
    UserData reading = newReadState({}, [&dictionary](BinHandle& rh) { return getDictFastString(dictionary, rh); });
    r = setUserData(r, std::move(reading));
    seekBin(r, 0);
    EXPECT_EQ(binaryFastString.get(r), strings[7]);
    EXPECT_EQ(binaryList<binaryFastString>.get(r), strings);
  }
  EXPECT_GE(failures, 5);
}

} // namespace
} // namespace handlecodec
