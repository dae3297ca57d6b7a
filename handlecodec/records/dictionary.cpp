#include "handlecodec/records/dictionary.h"

#include "handlecodec/library_errors.h"
#include "handlecodec/records/byte_strings.h"
#include "handlecodec/records/int_form.h"
#include "handlecodec/records/interned_records.h"
#include "handlecodec/records/machine_records.h"
#include "platform/base/reservation.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace handlecodec {

using platform::compiler::FastString;

namespace {
// An odd multiplier, drawn once per process from the system's randomness (with the clock and an
// address mixed in, should that fail).
std::uint64_t drawMultiplier() noexcept {
  std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                       reinterpret_cast<std::uintptr_t>(&seed);
  try {
    std::random_device device;
    seed ^= (std::uint64_t{device()} << 32) ^ device();
  } catch (...) {
  }
  // The finaliser of splitmix64 spreads the seed's bits over the whole word.
  seed += 0x9E3779B97F4A7C15u;
  seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9u;
  seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBu;
  return (seed ^ (seed >> 31)) | 1u;
}
} // namespace

FSIndex::FSIndex() noexcept {
  static const std::uint64_t multiplier = drawMultiplier();
  multiplier_ = multiplier;
}

void FSIndex::add(Int index, const FastString& s) {
  const auto key = static_cast<std::uint32_t>(s.uniqueKey());
  makeRoomFor(key);
  entries_.emplace_back(index, s);
  const auto position = static_cast<std::uint32_t>(entries_.size());
  if (inWindow(key)) {
    window_[key - windowStart_] = position;
  } else {
    place(Slot{key, position});
    ++hashedCount_;
  }
}

void FSIndex::place(Slot slot) noexcept {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(slot.key);
  while (slots_[i].position != 0) i = (i + 1) & mask;
  slots_[i] = slot;
}

void FSIndex::makeRoomFor(std::uint32_t key) {
  if (inWindow(key)) return;
  // The window may span four slots for each entry (and a few to start with), and 2^31 at most
  // so that it never wraps past the largest key. It at least doubles when it widens, so that it
  // is rebuilt a logarithmic number of times whatever the keys.
  const std::uint64_t limit = std::min<std::uint64_t>(4 * (std::uint64_t{entries_.size()} + 1) + 60, 1u << 31);
  const std::uint64_t start = window_.empty() ? key : std::min<std::uint64_t>(windowStart_, key);
  const std::uint64_t end = window_.empty()
                                ? key + std::uint64_t{1}
                                : std::max<std::uint64_t>(windowStart_ + window_.size(), key + std::uint64_t{1});
  const std::uint64_t size = std::max({end - start, 2 * std::uint64_t{window_.size()}, std::uint64_t{16}});
  if (size <= limit) {
    // Widened downwards, the window keeps its end; upwards, its start.
    const bool down = !window_.empty() && key < windowStart_ && end >= size;
    widen(static_cast<std::uint32_t>(down ? end - size : start), static_cast<std::size_t>(size));
  } else if (2 * (hashedCount_ + 1) > slots_.size()) {
    rehash(slots_.empty() ? 16 : 2 * slots_.size());
  }
}

namespace {
std::size_t slotsFor(std::size_t hashed) {
  return hashed == 0 ? 0 : std::bit_ceil(std::max<std::size_t>(16, 2 * hashed));
}
} // namespace

void FSIndex::widen(std::uint32_t start, std::size_t size) {
  std::size_t staying = 0;
  for (const Slot& slot : slots_) staying += slot.position != 0 && slot.key - start >= size ? 1 : 0;
  std::vector<std::uint32_t> window(size);
  std::vector<Slot> old(slotsFor(staying));
  if (!window_.empty()) std::copy(window_.begin(), window_.end(), window.begin() + (windowStart_ - start));
  window_.swap(window);
  windowStart_ = start;
  slots_.swap(old);
  shift_ = slots_.empty() ? 0 : static_cast<unsigned>(64 - std::countr_zero(slots_.size()));
  hashedCount_ = staying;
  for (const Slot& slot : old) {
    if (slot.position == 0) continue;
    if (inWindow(slot.key))
      window_[slot.key - windowStart_] = slot.position;
    else
      place(slot);
  }
}

void FSIndex::rehash(std::size_t count) {
  std::vector<Slot> old(count);
  slots_.swap(old);
  shift_ = static_cast<unsigned>(64 - std::countr_zero(count));
  for (const Slot& slot : old)
    if (slot.position != 0) place(slot);
}

void FSIndex::removeLast() noexcept {
  const auto key = static_cast<std::uint32_t>(entries_.back().second.uniqueKey());
  entries_.pop_back();
  if (inWindow(key)) {
    window_[key - windowStart_] = 0;
    return;
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = home(key);
  while (slots_[hole].key != key || slots_[hole].position == 0) hole = (hole + 1) & mask;
  // Deletion by backward shift: a later slot of the run moves into the hole unless its home lies
  // after the hole, so that every probe still meets its key before an empty slot.
  for (std::size_t j = (hole + 1) & mask; slots_[j].position != 0; j = (j + 1) & mask) {
    if (((j - home(slots_[j].key)) & mask) >= ((j - hole) & mask)) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Slot{};
  --hashedCount_;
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
