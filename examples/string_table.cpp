// Interned strings through a string table: each distinct string is written once, in a table put in
// front of the values as part A of a forward section, and every mention as its index.
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <vector>

#include "handlecodec/handlecodec.h"

namespace {
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}
inline constexpr auto binaryNames = handlecodec::binaryList<handlecodec::binaryFastString>;
} // namespace

int main() {
  using namespace handlecodec;
  using platform::compiler::FastString;
  const std::vector<FastString> names{FastString("alpha"), FastString("beta"), FastString("alpha"), FastString("gamma"),
                                      FastString("beta")};

  BinHandle h = openBinMem(16);
  // (a handle that writes interned strings as indices, the table, the table's writer). Named
  // variables rather than a structured binding: clang 14 refuses to capture a binding in a lambda.
  auto init = initFSTable(h);
  BinHandle writing = std::get<0>(init);
  const FSTable table = std::get<1>(init);
  const std::function<Int()> writeTable = std::get<2>(init);
  // Part B, the names, is written first, through the table; part A, the table, is written after.
  forwardPut_(
      h, [&] { return writeTable(); }, [&] { binaryNames.put_(writing, names); });
  check(*table.fs_tab_next == 3, "three distinct strings");

  // Slot: where the table starts (10). Names: count 5, then indices. Table: count 3, then each
  // string as its length and its bytes.
  std::vector<Byte> expected{0, 0, 0, 10, 5, 0, 1, 0, 2, 1, 3};
  for (std::string_view s : {"alpha", "beta", "gamma"}) {
    expected.push_back(static_cast<Byte>(s.size()));
    expected.insert(expected.end(), s.begin(), s.end());
  }
  check(std::vector<Byte>(h.data(), h.data() + h.cursor()) == expected, "bytes");

  // Reading: the table first, then a handle whose string reader looks indices up in it.
  BinHandle loaded = dataHandle(handleData(h));
  const Dictionary dictionary = forwardGet(loaded, [&] { return getDictionary(loaded); });
  check(dictionary.size() == 3 && dictionary[2] == FastString("gamma"), "dictionary");
  BinHandle reading = setUserData(loaded, newReadState(undef<GetNameHook>("get_name"), [dictionary](BinHandle& r) {
                                    return getDictFastString(dictionary, r);
                                  }));
  check(binaryNames.get(reading) == names, "names read back");
  // The names end where the table begins; both handles share one cursor.
  check(reading.cursor() == 10 && loaded.cursor() == 10, "cursor");

  std::cout << "table: " << dictionary << '\n';
  std::cout << names.size() << " names in " << expected.size() << " bytes, table of " << dictionary.size() << '\n';
  return 0;
}
