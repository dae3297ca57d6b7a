#pragma once
// The string dictionary: each distinct interned string is written once, in a table, and every
// mention of it as its index in that table (unsigned LEB128 at 32 bits).
//
// Writing: `initFSTable` gives a handle whose `ud_put_fs` hook hands out indices, the table, and
// an action that writes the table (count, then each string in the byte-string form) wherever the
// caller runs it. Reading: `getDictionary` reads the table into a Dictionary, and
// `getDictFastString` (installed as the `ud_get_fs` hook) turns an index back into its string.

#include "handlecodec/array.h"
#include "handlecodec/bin_handle.h"
#include "handlecodec/list_records.h"
#include "platform/compiler/fast_string.h"

#include <functional>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace handlecodec {

// From a string's unique key to (its index, the string). Hashed, so that a mention costs one
// lookup; the table writer still treats entries in ascending key order.
using FSMap = std::unordered_map<Int, std::pair<Int, platform::compiler::FastString>>;

// A string table. Copies share both fields and see every index given out. Meant for one thread.
struct FSTable {
  std::shared_ptr<Int> fs_tab_next; // the next index to give out
  std::shared_ptr<FSMap> fs_tab_map;
};

// The strings read back from a table, with bounds (0, n - 1).
using Dictionary = Array<Int, platform::compiler::FastString>;

// (handle writing interned strings as indices into the new table, the table, the table's
// writer). The new handle shares the cursor, capacity and buffer of `h`, and keeps its other
// four hooks. The writer writes the table as it stands when run, through `h`, and returns the
// count written; it may run any number of times.
std::tuple<BinHandle, FSTable, std::function<Int()>> initFSTable(const BinHandle& h);

// Writes the index of `s` in `table`, giving it the next index if it is new.
void putDictFastString(const FSTable& table, BinHandle& h, const platform::compiler::FastString& s);

// Writes a table of count `n` from `map`, as if going through its entries in ascending key order,
// each putting its string into the slot of its index: IndexError for the first entry whose index
// lies outside 0..n-1 (after the count is written, before any entry), a later entry of the same
// index replacing an earlier one, and EmptyElementError when a slot no entry fills comes up for
// writing.
void putDictionary(BinHandle& h, Int n, const FSMap& map);

// Reads a table. A negative entry length is a NegativeSizeError and an entry past the capacity
// the end-of-input error, with the cursor just after that length.
Dictionary getDictionary(BinHandle& h);

// Reads an index and returns its string; an index outside the dictionary is an IndexError naming
// the index type Int, the index and the bounds. The index's bytes are consumed either way.
platform::compiler::FastString getDictFastString(const Dictionary& dictionary, BinHandle& h);

} // namespace handlecodec
