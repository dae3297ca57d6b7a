#include "handlecodec/tests/support.h"

#include <algorithm>
#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::compiler::FastString;

TEST(StringTable, MentionsAreIndicesAndTheTableHoldsEachStringOnce) {
  BinHandle h = openBinMem(4);
  auto [writing, table, writeTable] = initFSTable(h);
  for (const char* s : {"f", "g", "f"}) binaryFastString.put_(writing, FastString(s));
  EXPECT_EQ(written(h), (Bytes{0, 1, 0}));
  EXPECT_EQ(*table.fs_tab_next, 2);
  EXPECT_EQ(writeTable(), 2);
  EXPECT_EQ(written(h), (Bytes{0, 1, 0, 2, 1, 0x66, 1, 0x67}));
  EXPECT_EQ(h.cursor(), writing.cursor()); // one cursor for both handles

  // Later strings still get the next index, and the writer writes the longer table again.
  binaryFastString.put_(writing, FastString("h"));
  EXPECT_EQ(writeTable(), 3);
  EXPECT_EQ(written(h), (Bytes{0, 1, 0, 2, 1, 0x66, 1, 0x67, 2, 3, 1, 0x66, 1, 0x67, 1, 0x68}));
}

// A string table's index over keys in many layouts (adjacent, spread, in either order, spread
// first then filled in between, two runs far apart taken in turn): every entry is found with its
// index, and taking back the last ones, one at a time down to none, leaves exactly the others.
TEST(StringTable, TheIndexFindsEveryEntryWhateverTheKeysAndTakesBackTheLast) {
  // Strings new to the process, interned one after another: their keys are consecutive.
  std::vector<FastString> pool;
  for (int i = 0; i < 20000; ++i) pool.emplace_back("index pool " + std::to_string(i));
  constexpr int n = 300;
  const struct {
    const char* layout;
    std::size_t (*at)(int);
  } cases[] = {
      {"adjacent", [](int i) { return std::size_t(i); }},
      {"adjacent, last first", [](int i) { return std::size_t(n - 1 - i); }},
      {"7 apart", [](int i) { return std::size_t(7 * i); }},
      {"7 apart, last first", [](int i) { return std::size_t(7 * (n - 1 - i)); }},
      {"61 apart", [](int i) { return std::size_t(61 * i); }},
      {"40 apart, then between them",
       [](int i) { return i < 50 ? std::size_t(40 * i) : std::size_t(8 * (i - 50) + 1); }},
      {"adjacent and 61 apart in turn",
       [](int i) { return i % 2 == 0 ? std::size_t(i / 2) : std::size_t(10000 + 61 * (i / 2)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    std::vector<FastString> strings;
    for (int i = 0; i < n; ++i) strings.push_back(pool.at(c.at(i)));
    FSIndex index;
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(index.find(strings[i].uniqueKey()), nullptr) << i;
      index.add(i, strings[i]);
    }
    for (int live = n; live >= 0; --live) {
      ASSERT_EQ(index.size(), static_cast<std::size_t>(live));
      for (int i = 0; i < n; ++i) {
        const auto* entry = index.find(strings[i].uniqueKey());
        if (i >= live) {
          ASSERT_EQ(entry, nullptr) << i << " of " << live;
        } else {
          ASSERT_NE(entry, nullptr) << i << " of " << live;
          ASSERT_EQ(entry->first, i);
          ASSERT_EQ(entry->second, strings[i]);
        }
      }
      if (live > 0) index.removeLast();
    }
  }
}

// Small indexes of spread keys in random orders, each emptied one entry at a time: most keys are
// hashed, and the hash table is rebuilt while it fills, so that the order of slots in a run is not
// the order in which their keys came.
TEST(StringTable, SmallIndexesOfSpreadKeysTakeBackTheirEntriesOneByOne) {
  std::vector<FastString> pool;
  for (int i = 0; i < 4000; ++i) pool.emplace_back("spread pool " + std::to_string(i));
  std::mt19937 random(39);
  for (int trial = 0; trial < 2000; ++trial) {
    SCOPED_TRACE(trial);
    const int n = 1 + static_cast<int>(random() % 40);
    std::vector<FastString> strings;
    std::set<std::size_t> taken;
    while (static_cast<int>(strings.size()) < n) {
      const std::size_t at = random() % pool.size();
      if (taken.insert(at).second) strings.push_back(pool[at]);
    }
    FSIndex index;
    for (int i = 0; i < n; ++i) index.add(i, strings[i]);
    for (int live = n; live >= 0; --live) {
      for (int i = 0; i < n; ++i) {
        const auto* entry = index.find(strings[i].uniqueKey());
        ASSERT_EQ(entry != nullptr, i < live) << i << " of " << live;
        if (entry != nullptr) {
          ASSERT_EQ(entry->first, i);
        }
      }
      if (live > 0) index.removeLast();
    }
  }
}

TEST(StringTable, AnEmptyTableIsOneByteAndIndicesAreUnsignedLeb128) {
  BinHandle h = openBinMem(4);
  auto [writing, table, writeTable] = initFSTable(h);
  EXPECT_EQ(writeTable(), 0);
  EXPECT_EQ(written(h), (Bytes{0}));

  for (int i = 0; i < 300; ++i) putDictFastString(table, writing, FastString("index-" + std::to_string(i)));
  BinHandle probe = openBinMem(4);
  putDictFastString(table, probe, FastString("index-128"));
  putDictFastString(table, probe, FastString("index-299"));
  EXPECT_EQ(written(probe), (Bytes{0x80, 0x01, 0xAB, 0x02}));
}

// Mentions are unsigned LEB128 at 32 bits, both ways, also where the signed form would differ.
TEST(StringTable, MentionsWhereSignedAndUnsignedLeb128Differ) {
  struct Mention {
    int index;
    Bytes bytes;
  };
  const Mention mentions[] = {{64, {0x40}}, {127, {0x7F}}, {8191, {0xFF, 0x3F}}};
  const auto name = [](int i) { return FastString("mention-" + std::to_string(i)); };
  BinHandle h = openBinMem(4);
  auto [writing, table, writeTable] = initFSTable(h);
  for (int i = 0; i < 8192; ++i) putDictFastString(table, writing, name(i));
  for (const Mention& m : mentions) {
    BinHandle probe = openBinMem(4);
    putDictFastString(table, probe, name(m.index));
    EXPECT_EQ(written(probe), m.bytes) << m.index;
  }
  seekBin(h, 0);
  writeTable();
  seekBin(h, 0);
  const Dictionary d = getDictionary(h);
  for (const Mention& m : mentions) {
    BinHandle mention = handleOver(m.bytes);
    EXPECT_EQ(getDictFastString(d, mention), name(m.index)) << m.index;
    EXPECT_EQ(mention.cursor(), static_cast<Int>(m.bytes.size()));
  }
}

TEST(StringTable, TheNewHandleKeepsTheOtherHooks) {
  int names = 0;
  BinHandle h =
      setUserData(openBinMem(4), newWriteState([&](BinHandle&, const platform::compiler::Name&) { ++names; }, {}, {}));
  BinHandle writing = std::get<0>(initFSTable(h));
  getUserData(writing).ud_put_nonbinding_name(writing, {});
  EXPECT_EQ(names, 1);
  expectPanic("Binary.UserData: no get_fs", [&] { getUserData(writing).ud_get_fs(writing); });
}

// A list of interned strings under the table's hook is its count, then each mention's index: the
// same bytes and the same table whether the table's own hook writes it or a hook of the caller's
// that passes each string on to the table, below the bound of 32 strings and past it.
TEST(StringTable, ListsOfMentionsAreTheCountThenEachIndex) {
  using platform::compiler::LexicalFastString;
  static constexpr auto list = binaryList<binaryFastString>;
  static constexpr auto nonEmpty = binaryNonEmpty<binaryFastString>;
  static constexpr auto set = binarySet<binaryLexicalFastString>;
  for (const std::size_t count : {std::size_t{3}, std::size_t{40}}) {
    std::vector<FastString> mentions;
    std::set<LexicalFastString> distinct;
    Bytes form{static_cast<Byte>(count)};
    for (std::size_t i = 0; i < count; ++i) {
      mentions.emplace_back(std::string{'t', static_cast<char>('0' + i % 10)});
      distinct.insert(LexicalFastString{mentions.back()});
      form.push_back(static_cast<Byte>(i % 10));
    }
    Bytes setForm{static_cast<Byte>(distinct.size())};
    for (std::size_t i = 0; i < distinct.size(); ++i) setForm.push_back(static_cast<Byte>(i));
    for (const bool passedOn : {false, true}) {
      SCOPED_TRACE(std::to_string(count) + (passedOn ? " mentions, through a hook of the caller's" : " mentions"));
      BinHandle h = openBinMem(4);
      auto [writing, table, writeTable] = initFSTable(h);
      if (passedOn) {
        UserData hooks = getUserData(writing);
        // An init-capture: clang 14 captures no structured binding.
        hooks.ud_put_fs = [&table = table](BinHandle& hh, const FastString& s) { putDictFastString(table, hh, s); };
        writing = setUserData(writing, std::move(hooks));
      }
      list.put_(writing, mentions);
      EXPECT_EQ(written(h), form);
      EXPECT_EQ(*table.fs_tab_next, static_cast<Int>(std::min<std::size_t>(count, 10)));
      seekBin(writing, 0);
      nonEmpty.put_(writing, NonEmpty<FastString>::fromVector(mentions));
      EXPECT_EQ(written(h), form);
      seekBin(writing, 0);
      set.put_(writing, distinct);
      EXPECT_EQ(written(h), setForm);
    }
  }
}

TEST(Dictionary, ReadsTheTableAndResolvesMentions) {
  BinHandle h = handleOver({2, 1, 0x66, 1, 0x67, 1, 2});
  const Dictionary d = getDictionary(h);
  EXPECT_EQ(h.cursor(), 5);
  EXPECT_EQ(d.size(), 2);
  EXPECT_EQ(getDictFastString(d, h), FastString("g"));
  try {
    getDictFastString(d, h);
    ADD_FAILURE();
  } catch (const IndexError& e) {
    EXPECT_EQ(e.message(), "array index 2 of type Int is out of the bounds (0,1)");
  }
  EXPECT_EQ(h.cursor(), 7); // the bad mention is consumed
}

TEST(Dictionary, EmptyAndNegativeCountsGiveEmptyDictionaries) {
  for (Byte count : {Byte{0}, Byte{0x7F}}) {
    BinHandle h = handleOver({count, 0});
    const Dictionary d = getDictionary(h);
    EXPECT_EQ(h.cursor(), 1);
    EXPECT_EQ(d.size(), 0);
    EXPECT_THROW(getDictFastString(d, h), IndexError);
  }
  BinHandle negative = handleOver({0x7F});
  EXPECT_EQ(getDictionary(negative).upper(), -2);
}

TEST(Dictionary, DamagedTablesFailWithoutMovingBackOrOverReserving) {
  BinHandle short_ = handleOver({1, 5, 0x61, 0x62});
  expectEndOfInput([&] { getDictionary(short_); });
  EXPECT_EQ(short_.cursor(), 2);
  BinHandle negative = handleOver({2, 1, 0x61, 0x7F, 0x62});
  EXPECT_THROW(getDictionary(negative), NegativeSizeError);
  EXPECT_EQ(negative.cursor(), 4);
  // A count of 2^31 - 1 entries over four bytes fails at the input's end.
  BinHandle huge = handleOver({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0, 0, 0});
  expectEndOfInput([&] { getDictionary(huge); });
}

TEST(PutDictionary, RefusesIndicesOutsideTheCountAndEmptySlots) {
  const FSMap outside{{FastString("a").uniqueKey(), {1, FastString("a")}}};
  BinHandle h = openBinMem(4);
  try {
    putDictionary(h, 1, outside);
    ADD_FAILURE();
  } catch (const IndexError& e) {
    EXPECT_EQ(e.message(), "array index 1 of type Int is out of the bounds (0,0)");
  }
  EXPECT_EQ(written(h), (Bytes{1}));

  const FSMap gap{{FastString("a").uniqueKey(), {0, FastString("a")}}};
  BinHandle g = openBinMem(4);
  EXPECT_THROW(putDictionary(g, 2, gap), EmptyElementError);
  EXPECT_EQ(written(g), (Bytes{2, 1, 0x61}));

  // Entries are taken in ascending key order: the least key outside is reported, and of two
  // entries for one slot the greater key wins.
  const FastString x("dict-order-x"), y("dict-order-y"), z("dict-order-z");
  const FSMap twoOutside{{x.uniqueKey(), {5, x}}, {y.uniqueKey(), {7, y}}};
  try {
    BinHandle o = openBinMem(4);
    putDictionary(o, 1, twoOutside);
    ADD_FAILURE();
  } catch (const IndexError& e) {
    EXPECT_EQ(e.message(), "array index 5 of type Int is out of the bounds (0,0)");
  }
  const FSMap clash{{z.uniqueKey(), {0, z}}, {x.uniqueKey(), {0, x}}};
  BinHandle c = openBinMem(4);
  putDictionary(c, 1, clash);
  EXPECT_EQ(written(c), encode(binaryByteString, platform::bytes::ByteString::fromString("dict-order-z"), [] {
              BinHandle b = openBinMem(4);
              putByte(b, 1);
              return b;
            }()));

  // A count far beyond the entries neither allocates its slots nor writes past the first gap.
  BinHandle big = openBinMem(4);
  EXPECT_THROW(putDictionary(big, 0x7FFFFFFF, gap), EmptyElementError);
  EXPECT_EQ(big.cursor(), 5 + 2);
}

} // namespace
} // namespace handlecodec
