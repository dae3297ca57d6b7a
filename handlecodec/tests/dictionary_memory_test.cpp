// The bytes a string table allocates, counted through this program's operator new, for strings
// whose unique keys lie far apart (as in a process that interned many names before) and for
// adjacent ones. Its own program: spreading the keys interns over a million strings, which the
// shared programs should not carry.
#include "handlecodec/tests/support.h"
#include "platform/testing/counted_new.h"

#include <cstdint>
#include <string>
#include <vector>

// Arrays are counted too: under AddressSanitizer they would not reach the operator new above.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace handlecodec {
namespace {

using platform::compiler::FastString;

constexpr int tableStrings = 300;
constexpr std::int32_t farApart = 4096;

// `count` strings never interned before, whose keys lie `step` apart: the strings between them are
// interned and left out.
std::vector<FastString> stringsWithKeysApart(const std::string& prefix, int count, std::int32_t step) {
  std::vector<FastString> kept;
  for (std::int64_t i = 0; i < std::int64_t{count} * step; ++i) {
    FastString s(prefix + std::to_string(i));
    if (i % step == 0) kept.push_back(s);
  }
  return kept;
}

struct TableCost {
  std::size_t bytes; // allocated by the table until every string is mentioned
  testing::Bytes mentions;
};

// Mentions every string through a new string table, twice (the second time finds each in the
// index), and counts the bytes the table allocates meanwhile.
TableCost mentionThroughATable(const std::vector<FastString>& strings) {
  // Room for every mention, so that the handle does not grow while the table is counted.
  BinHandle h = openBinMem(static_cast<Int>(8 * strings.size() + 16));
  const std::size_t before = platform::testing::allocatedBytes;
  auto [writing, table, writeTable] = initFSTable(h);
  for (int round = 0; round < 2; ++round)
    for (const FastString& s : strings) putDictFastString(table, writing, s);
  return {platform::testing::allocatedBytes - before, testing::written(writing)};
}

// Each mention is its index in unsigned LEB128: 0 to n - 1, then the same again.
testing::Bytes expectedMentions(std::size_t n) {
  testing::Bytes out;
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t v = i;
      for (; v >= 0x80; v >>= 7) out.push_back(static_cast<Byte>(0x80 | (v & 0x7F)));
      out.push_back(static_cast<Byte>(v));
    }
  return out;
}

TEST(StringTableMemory, FollowsTheCountOfStringsWhateverTheirKeys) {
  const std::vector<FastString> scattered = stringsWithKeysApart("scattered ", tableStrings, farApart);
  const std::vector<FastString> adjacent = stringsWithKeysApart("adjacent ", tableStrings, 1);
  ASSERT_EQ(scattered.size(), static_cast<std::size_t>(tableStrings));
  for (std::size_t i = 1; i < scattered.size(); ++i) {
    ASSERT_EQ(scattered[i].uniqueKey() - scattered[i - 1].uniqueKey(), farApart);
    ASSERT_EQ(adjacent[i].uniqueKey() - adjacent[i - 1].uniqueKey(), 1);
  }

  const TableCost far = mentionThroughATable(scattered);
  const TableCost near = mentionThroughATable(adjacent);
  EXPECT_EQ(far.mentions, expectedMentions(scattered.size()));
  EXPECT_EQ(near.mentions, expectedMentions(adjacent.size()));
  // A small number of bytes a string whatever the keys: far apart, at most twice what adjacent
  // keys cost.
  EXPECT_LE(far.bytes, 2 * near.bytes) << "adjacent keys: " << near.bytes << " B";
  EXPECT_LE(far.bytes, tableStrings * 160u);
  EXPECT_LE(near.bytes, tableStrings * 160u);
}

} // namespace
} // namespace handlecodec
