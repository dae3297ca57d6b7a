// The whole road: values whose interned strings become indices into a string table, the table
// written as part A of a forward section, the image saved and loaded, the table read first and
// installed as the string reader, and the values read back equal.

#include "handlecodec/tests/support.h"

#include <filesystem>
#include <unistd.h>

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using namespace platform::compiler;
using platform::bignum::Integer;

struct Declaration {
  ModuleName module;
  BinLocated<FastString> name;
  std::vector<BinSrcSpan> uses;
  IntMap<Integer> constants;
  UTCTime stamp;
  friend bool operator==(const Declaration&, const Declaration&) = default;
};

constexpr auto locatedName = binaryBinLocated<binaryFastString>;
constexpr auto spans = binaryList<binaryBinSrcSpan>;
constexpr auto constants = binaryIntMap<binaryInteger>;

void putDeclaration(BinHandle& h, const Declaration& d) {
  binaryModuleName.put_(h, d.module);
  locatedName.put_(h, d.name);
  spans.put_(h, d.uses);
  constants.put_(h, d.constants);
  binaryUTCTime.put_(h, d.stamp);
}
Declaration getDeclaration(BinHandle& h) {
  Declaration d;
  d.module = binaryModuleName.get(h);
  d.name = locatedName.get(h);
  d.uses = spans.get(h);
  d.constants = constants.get(h);
  d.stamp = binaryUTCTime.get(h);
  return d;
}
constexpr auto declaration = recordFromPut_<Declaration, &putDeclaration, &getDeclaration>();
constexpr auto declarations = binaryList<declaration>;

std::vector<Declaration> sample() {
  const FastString file("src/Data/Road.hs");
  const auto at = [&](Int line) { return SrcSpan(RealSpan{RealSrcSpan{file, line, 1, line, 20}, {}}); };
  std::vector<Declaration> out;
  for (Int i = 0; i < 50; ++i) {
    Declaration d{mkModuleName(i % 2 ? "Data.Road" : "Data.Road.Internal"),
                  {L(at(i + 1), FastString("decl" + std::to_string(i % 7)))},
                  {BinSrcSpan{at(100 + i)}, BinSrcSpan{SrcSpan(UnhelpfulSpan{UnhelpfulOther{FastString("generated")}})},
                   BinSrcSpan{SrcSpan(UnhelpfulSpan{UnhelpfulWiredIn{}})}},
                  {{i, (Integer(1) << (i * 3)) - 1}, {-i - 1, Integer(-i)}},
                  UTCTime{Day{51544 + i}, DiffTime::fromSeconds({i * 60 + 1, 4})}};
    out.push_back(std::move(d));
  }
  return out;
}

TEST(StringTableRoad, ValuesRoundTripThroughAnImageFileWithTheTableInFront) {
  const std::vector<Declaration> values = sample();
  const auto path = std::filesystem::temp_directory_path() / ("handlecodec_road_" + std::to_string(::getpid()));

  {
    BinHandle h = openBinMem(64);
    auto [writing, table, writeTable] = initFSTable(h);
    forwardPut_(
        h, [&writeTable = writeTable] { return writeTable(); },
        [&writing = writing, &values] { declarations.put_(writing, values); });
    // 7 names, 2 modules, the file and "generated": each stored once.
    EXPECT_EQ(*table.fs_tab_next, 11);
    writeBinMem(h, path);
  }

  BinHandle loaded = readBinMem(path);
  std::filesystem::remove(path);
  const Dictionary dictionary = forwardGet(loaded, [&] { return getDictionary(loaded); });
  EXPECT_EQ(dictionary.size(), 11);
  BinHandle reading = setUserData(loaded, newReadState(undef<GetNameHook>("get_name"), [dictionary](BinHandle& h) {
                                    return getDictFastString(dictionary, h);
                                  }));
  EXPECT_EQ(declarations.get(reading), values);
  // Part B ends where part A, the table, begins.
  BinHandle slot = handleOver(written(loaded));
  EXPECT_EQ(reading.cursor(), binaryBin<void>.get(slot).offset);
}

} // namespace
} // namespace handlecodec
