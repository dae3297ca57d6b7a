#pragma once
// The string dictionary: each distinct interned string is written once, in a table, and every
// mention of it as its index in that table (unsigned LEB128 at 32 bits).
//
// Writing: `initFSTable` gives a handle whose `ud_put_fs` hook hands out indices, the table, and
// an action that writes the table (count, then each string in the byte-string form) wherever the
// caller runs it. Reading: `getDictionary` reads the table into a Dictionary, and
// `getDictFastString` (installed as the `ud_get_fs` hook) turns an index back into its string.

#include "handlecodec/bin_handle.h"
#include "handlecodec/records/array.h"
#include "handlecodec/records/list_records.h"
#include "platform/compiler/fast_string.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace handlecodec {

// From a string's unique key to (its index, the string): any such map can be written as a table.
// The table writer treats entries in ascending key order.
using FSMap = std::unordered_map<Int, std::pair<Int, platform::compiler::FastString>>;

// A string table's own map from unique keys to (index, string). The entries stand in the order
// they were added, and two indexes find their positions, each costing a few bytes an entry
// whatever the keys. Keys of strings interned together lie close, so most go to a window: a
// vector indexed by key from its first one, which spans at most four slots for each entry. Keys
// outside it go to an open-addressing hash table of (key, position) slots, at most half full and
// probed linearly, whose slot places are the key times a multiplier drawn once per process, so
// that keys which crowd together cannot be picked ahead of time. A mention costs two or three
// loads, no allocation.
class FSIndex {
public:
  FSIndex() noexcept;
  // The entry of the string with this key, or nullptr.
  const std::pair<Int, platform::compiler::FastString>* find(std::int32_t key) const noexcept {
    const auto k = static_cast<std::uint32_t>(key);
    const std::uint32_t position = inWindow(k) ? window_[k - windowStart_] : hashed(k);
    return position == 0 ? nullptr : &entries_[position - 1];
  }
  // Adds the entry (index, s) for a string whose key has none yet; one that fails to allocate adds
  // nothing.
  void add(Int index, const platform::compiler::FastString& s);
  // Takes back the entry added last.
  void removeLast() noexcept;
  // The entries in the order they were added.
  const std::vector<std::pair<Int, platform::compiler::FastString>>& entries() const noexcept { return entries_; }
  std::size_t size() const noexcept { return entries_.size(); }
  // The same entries as a map from key.
  FSMap toMap() const;

private:
  // A key and 1 + the position of its entry; position 0 marks an empty slot.
  struct Slot {
    std::uint32_t key = 0;
    std::uint32_t position = 0;
  };
  // 1 + the position of the entry of a key outside the window, or 0.
  std::uint32_t hashed(std::uint32_t key) const noexcept {
    if (slots_.empty()) return 0;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask)
      if (slots_[i].key == key || slots_[i].position == 0) return slots_[i].position;
  }
  std::size_t home(std::uint32_t key) const noexcept { return static_cast<std::size_t>((key * multiplier_) >> shift_); }
  bool inWindow(std::uint32_t key) const noexcept { return key - windowStart_ < window_.size(); }
  // Fills the first empty hash slot from the key's home.
  void place(Slot slot) noexcept;
  // Makes room for one more entry, of this key: a window widened over it, or a free hash slot.
  void makeRoomFor(std::uint32_t key);
  // Widens the window to `size` slots from `start` (it covers the old window), moving into it the
  // hashed keys it now covers.
  void widen(std::uint32_t start, std::size_t size);
  // Places the hashed keys anew in `count` slots.
  void rehash(std::size_t count);

  std::uint64_t multiplier_;
  unsigned shift_ = 0;
  std::uint32_t windowStart_ = 0;
  std::vector<std::uint32_t> window_;
  std::vector<Slot> slots_;
  std::size_t hashedCount_ = 0;
  std::vector<std::pair<Int, platform::compiler::FastString>> entries_;
};

// A string table. Copies share both fields and see every index given out. Meant for one thread.
struct FSTable {
  std::shared_ptr<Int> fs_tab_next; // the next index to give out
  std::shared_ptr<FSIndex> fs_tab_map;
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
// The same for a table's own map.
void putDictionary(BinHandle& h, Int n, const FSIndex& index);

// Reads a table. A negative entry length is a NegativeSizeError and an entry past the capacity
// the end-of-input error, with the cursor just after that length.
Dictionary getDictionary(BinHandle& h);

// Reads an index and returns its string; an index outside the dictionary is an IndexError naming
// the index type Int, the index and the bounds. The index's bytes are consumed either way.
platform::compiler::FastString getDictFastString(const Dictionary& dictionary, BinHandle& h);

} // namespace handlecodec
