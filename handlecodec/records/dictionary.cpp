#include "handlecodec/records/dictionary.h"

#include "handlecodec/library_errors.h"
#include "handlecodec/records/byte_strings.h"
#include "handlecodec/records/int_form.h"
#include "handlecodec/records/interned_records.h"
#include "handlecodec/records/machine_records.h"
#include "platform/base/reservation.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace handlecodec {

using platform::compiler::FastString;

void FSIndex::add(Int index, const FastString& s) {
  const auto k = static_cast<std::uint32_t>(s.uniqueKey());
  const std::size_t page = k >> pageBits;
  if (page >= pages_.size()) pages_.resize(page + 1);
  if (!pages_[page]) pages_[page] = std::make_unique<std::uint32_t[]>(std::size_t{1} << pageBits);
  entries_.emplace_back(index, s);
  pages_[page][k & pageMask] = static_cast<std::uint32_t>(entries_.size());
}

void FSIndex::removeLast() noexcept {
  const auto k = static_cast<std::uint32_t>(entries_.back().second.uniqueKey());
  pages_[k >> pageBits][k & pageMask] = 0;
  entries_.pop_back();
}

FSMap FSIndex::toMap() const {
  FSMap map;
  for (const auto& entry : entries_) map.emplace(entry.second.uniqueKey(), entry);
  return map;
}

namespace {
// The `ud_put_fs` hook of a string table, of a type of its own so that list writers can tell it.
struct TableHook {
  FSTable table;
  void operator()(BinHandle& h, const FastString& s) const { putDictFastString(table, h, s); }
};
} // namespace

const FSTable* detail::writingTable(const BinHandle& h) noexcept {
  const auto* hook = h.userData().ud_put_fs.target<TableHook>();
  return hook != nullptr ? &hook->table : nullptr;
}

std::tuple<BinHandle, FSTable, std::function<Int()>> initFSTable(const BinHandle& h) {
  FSTable table{std::make_shared<Int>(0), std::make_shared<FSIndex>()};
  UserData userData = h.userData();
  userData.ud_put_fs = TableHook{table};
  BinHandle writing = setUserData(h, std::move(userData));
  std::function<Int()> writer = [target = BinHandle(h), table]() mutable {
    const Int n = *table.fs_tab_next;
    putDictionary(target, n, *table.fs_tab_map);
    return n;
  };
  return {std::move(writing), std::move(table), std::move(writer)};
}

// A new string's mention is all or nothing: the table gains the string, and the next index moves
// on, only once its index is written.
void putDictFastString(const FSTable& table, BinHandle& h, const FastString& s) {
  FSIndex& index = *table.fs_tab_map;
  if (const auto* entry = index.find(s.uniqueKey())) {
    binaryWord32.put_(h, static_cast<std::uint32_t>(entry->first));
    return;
  }
  const Int j = *table.fs_tab_next;
  index.add(j, s);
  try {
    binaryWord32.put_(h, static_cast<std::uint32_t>(j));
  } catch (...) {
    index.removeLast();
    throw;
  }
  *table.fs_tab_next = j + 1;
}

namespace {
std::string upperBoundText(Int n) { return std::to_string(static_cast<std::int64_t>(n) - 1); }
} // namespace

void putDictionary(BinHandle& h, Int n, const FSMap& map) {
  putIntForm(h, n);
  // With more slots than entries, some slot among the first map.size() + 1 stays empty and ends
  // the writing there, so slots past those are never written and need no room.
  const std::size_t slotCount = n <= 0 ? 0 : std::min(static_cast<std::size_t>(n), map.size() + 1);
  // One pass in any order gives what the ascending walk gives: the out-of-range entry of least
  // key is the one reported, and in each slot the entry of greatest key wins.
  std::vector<const FSMap::value_type*> slots(slotCount, nullptr);
  const FSMap::value_type* outside = nullptr;
  for (const auto& entry : map) {
    const Int i = entry.second.first;
    if (i < 0 || i > static_cast<std::int64_t>(n) - 1) {
      if (outside == nullptr || entry.first < outside->first) outside = &entry;
    } else if (static_cast<std::size_t>(i) < slotCount) {
      auto& slot = slots[static_cast<std::size_t>(i)];
      if (slot == nullptr || slot->first < entry.first) slot = &entry;
    }
  }
  if (outside != nullptr) throw IndexError("Int", std::to_string(outside->second.first), "0", upperBoundText(n));
  for (Int i = 0; i < n; ++i) {
    if (static_cast<std::size_t>(i) >= slotCount || slots[static_cast<std::size_t>(i)] == nullptr)
      throw EmptyElementError();
    putFS(h, slots[static_cast<std::size_t>(i)]->second.second);
  }
}

void putDictionary(BinHandle& h, Int n, const FSIndex& index) {
  // A table only putDictFastString changed holds indices 0 to n - 1 in the order of its entries:
  // its strings are written straight from them. Any other state is written as a map is.
  const auto& entries = index.entries();
  bool inOrder = n >= 0 && entries.size() == static_cast<std::size_t>(n);
  for (std::size_t i = 0; inOrder && i < entries.size(); ++i) inOrder = entries[i].first == static_cast<Int>(i);
  if (!inOrder) return putDictionary(h, n, index.toMap());
  putIntForm(h, n);
  for (const auto& entry : entries) putFS(h, entry.second);
}

Dictionary getDictionary(BinHandle& h) {
  const Int n = getIntForm(h);
  // The entries' bytes are found first, then interned together, straight from the buffer; the
  // buffer is held until then, whatever happens to the handle.
  const ConstBinBuffer pinned = h.buffer();
  std::vector<std::string_view> entries;
  if (n > 0) {
    // Every entry takes at least its length byte.
    entries.reserve(
        platform::base::reservationFor(static_cast<std::uint64_t>(n), remainingBytes(h), 1, sizeof(std::string_view)));
    for (Int i = 0; i < n; ++i) {
      const auto len = static_cast<std::size_t>(getBytesLength(h));
      entries.emplace_back(reinterpret_cast<const char*>(h.readBytes(len)), len);
    }
  }
  std::vector<FastString> strings = platform::compiler::mkFastStringsBytes(entries);
  // Bounds (0, n - 1); the lowest count keeps an upper bound that a machine integer holds.
  const Int upper = n == std::numeric_limits<Int>::min() ? n : n - 1;
  return Dictionary(0, upper, std::move(strings));
}

FastString getDictFastString(const Dictionary& dictionary, BinHandle& h) {
  const auto j = static_cast<Int>(binaryWord32.get(h));
  return dictionary[j];
}

} // namespace handlecodec
