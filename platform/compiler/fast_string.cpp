#include "platform/compiler/fast_string.h"

#include "platform/base/errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <random>
#include <shared_mutex>
#include <span>
#include <vector>

namespace platform::compiler {

namespace {

using HashKey = std::array<std::uint64_t, 2>;

// A key of the process's own, so that no one can compute ahead of time strings whose hashes
// collide. std::random_device may have no source of randomness to offer; the clock and this
// run's addresses then still differ from run to run.
HashKey randomHashKey() noexcept {
  try {
    std::random_device device;
    HashKey key{};
    for (auto& half : key) half = (std::uint64_t{device()} << 32) ^ device();
    return key;
  } catch (...) {
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto here = reinterpret_cast<std::uintptr_t>(&now);
    const auto code = reinterpret_cast<std::uintptr_t>(&randomHashKey);
    return {now ^ (std::uint64_t{here} << 17), std::rotl(std::uint64_t{code}, 29) ^ (now * 0x9E3779B97F4A7C15ull)};
  }
}

// SipHash-1-3 of `text` under `key`: a keyed hash that tells nothing of how to make two strings
// collide to someone who does not know the key. The words are read in the host's byte order; the
// hash never leaves the process.
std::uint64_t keyedHash(const HashKey& key, std::string_view text) noexcept {
  std::uint64_t v0 = key[0] ^ 0x736f6d6570736575ull, v1 = key[1] ^ 0x646f72616e646f6dull;
  std::uint64_t v2 = key[0] ^ 0x6c7967656e657261ull, v3 = key[1] ^ 0x7465646279746573ull;
  const auto round = [&] {
    v0 += v1;
    v1 = std::rotl(v1, 13) ^ v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16) ^ v2;
    v0 += v3;
    v3 = std::rotl(v3, 21) ^ v0;
    v2 += v1;
    v1 = std::rotl(v1, 17) ^ v2;
    v2 = std::rotl(v2, 32);
  };
  const char* p = text.data();
  const std::size_t words = text.size() / 8;
  for (std::size_t i = 0; i < words; ++i, p += 8) {
    std::uint64_t m;
    std::memcpy(&m, p, 8);
    v3 ^= m;
    round();
    v0 ^= m;
  }
  std::uint64_t last = static_cast<std::uint64_t>(text.size()) << 56;
  for (std::size_t i = 0; i < text.size() % 8; ++i) last |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  v3 ^= last;
  round();
  v0 ^= last;
  v2 ^= 0xff;
  round();
  round();
  round();
  return v0 ^ v1 ^ v2 ^ v3;
}

// The one intern table of the process. Entries and their bytes are stored one after another in
// large blocks that are never freed or moved, so entries interned together sit together. The
// index is an open-addressing hash table of (hash, entry) slots, at most half full, probed
// triangularly (steps of 1, 2, 3, ... slots, which visit every slot of a table whose size is a
// power of two), so that strings whose hashes start at neighbouring slots do not share one long
// run. The hash is keyed per process. Lookups share a lock; an insertion takes it alone.
class InternTable {
public:
  const FastString::Entry* intern(std::string_view text) {
    const std::size_t hash = hashOf(text);
    {
      std::shared_lock lock(mutex_);
      if (const auto* entry = find(text, hash)) return entry;
    }
    std::unique_lock lock(mutex_);
    if (const auto* entry = find(text, hash)) return entry;
    if (count_ >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      throw base::Panic("FastString: intern table full");
    if (2 * (count_ + 1) > slots_.size()) grow();
    const FastString::Entry* entry = store(text);
    place(Slot{hash, entry});
    ++count_;
    return entry;
  }

  // Interns every text of `texts` into `out`, looking them all up under one shared lock with the
  // index slots of later texts fetched ahead.
  void internAll(std::span<const std::string_view> texts, const FastString::Entry** out) {
    constexpr std::size_t ahead = 8;
    std::vector<std::size_t> hashes(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) hashes[i] = hashOf(texts[i]);
    {
      std::shared_lock lock(mutex_);
      const std::size_t mask = slots_.empty() ? 0 : slots_.size() - 1;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i + ahead < texts.size() && !slots_.empty()) __builtin_prefetch(&slots_[hashes[i + ahead] & mask]);
        out[i] = find(texts[i], hashes[i]);
      }
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (out[i] == nullptr) out[i] = intern(texts[i]);
  }

  std::size_t size() const {
    std::shared_lock lock(mutex_);
    return count_;
  }

  // The most slots that the lookup of an interned string visits.
  std::size_t longestProbe() const {
    std::shared_lock lock(mutex_);
    std::size_t longest = 0;
    for (std::size_t at = 0; at < slots_.size(); ++at) {
      if (slots_[at].entry == nullptr) continue;
      std::size_t visited = 1;
      for (Probe probe(slots_[at].hash, slots_.size()); probe.slot() != at; probe.next()) ++visited;
      longest = std::max(longest, visited);
    }
    return longest;
  }

private:
  struct Slot {
    std::size_t hash = 0;
    const FastString::Entry* entry = nullptr;
  };

  // The slots a hash visits in a table of `size` slots, a power of two.
  class Probe {
  public:
    Probe(std::size_t hash, std::size_t size) noexcept : mask_(size - 1), slot_(hash & mask_) {}
    std::size_t slot() const noexcept { return slot_; }
    void next() noexcept { slot_ = (slot_ + ++step_) & mask_; }

  private:
    std::size_t mask_, slot_, step_ = 0;
  };

  static constexpr std::size_t blockSize = 1 << 16;

  std::size_t hashOf(std::string_view text) const noexcept {
    return static_cast<std::size_t>(keyedHash(hashKey_, text));
  }

  const FastString::Entry* find(std::string_view text, std::size_t hash) const noexcept {
    if (slots_.empty()) return nullptr;
    for (Probe probe(hash, slots_.size());; probe.next()) {
      const Slot& slot = slots_[probe.slot()];
      if (slot.entry == nullptr) return nullptr;
      if (slot.hash == hash && slot.entry->size == text.size() &&
          (text.empty() || std::memcmp(slot.entry->text, text.data(), text.size()) == 0))
        return slot.entry;
    }
  }

  void place(Slot slot) noexcept {
    Probe probe(slot.hash, slots_.size());
    while (slots_[probe.slot()].entry != nullptr) probe.next();
    slots_[probe.slot()] = slot;
  }

  void grow() {
    std::vector<Slot> old(slots_.empty() ? 1024 : 2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.entry != nullptr) place(slot);
  }

  // Copies the entry and its bytes into the blocks; a string too large for a block gets one of
  // its own, which leaves the block of short strings as it was.
  const FastString::Entry* store(std::string_view text) {
    const std::size_t need = sizeof(FastString::Entry) + text.size();
    char* at;
    if (need > blockSize / 4) {
      blocks_.push_back(std::make_unique<char[]>(need));
      at = blocks_.back().get();
    } else {
      if (current_ == nullptr || blockUsed_ + need > blockSize) {
        blocks_.push_back(std::make_unique<char[]>(blockSize));
        current_ = blocks_.back().get();
        blockUsed_ = 0;
      }
      at = current_ + blockUsed_;
      // Keep the next entry aligned.
      blockUsed_ += (need + alignof(FastString::Entry) - 1) & ~(alignof(FastString::Entry) - 1);
    }
    char* bytes = at + sizeof(FastString::Entry);
    if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
    return new (at) FastString::Entry{static_cast<std::int32_t>(count_), text.size(), bytes};
  }

  const HashKey hashKey_ = randomHashKey();
  mutable std::shared_mutex mutex_;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  // Every block, of short strings and of long ones alike.
  std::vector<std::unique_ptr<char[]>> blocks_;
  // The block that short strings go to, with blockUsed_ bytes taken; null until the first one.
  char* current_ = nullptr;
  std::size_t blockUsed_ = 0;
};

// Never destroyed, so that a FastString stays readable after main returns, also from the
// destructors of static objects.
InternTable& table() {
  static InternTable& instance = *new InternTable;
  return instance;
}

const FastString::Entry* emptyEntry() {
  static const FastString::Entry* entry = table().intern({});
  return entry;
}

} // namespace

FastString::FastString() : entry_(emptyEntry()) {}

FastString::FastString(std::string_view text) : entry_(table().intern(text)) {}

FastString mkFastString(std::string_view text) { return FastString(text); }

FastString mkFastStringBytes(const std::uint8_t* bytes, std::size_t length) {
  return FastString(table().intern({reinterpret_cast<const char*>(bytes), length}));
}

std::vector<FastString> mkFastStringsBytes(std::span<const std::string_view> texts) {
  std::vector<const FastString::Entry*> entries(texts.size());
  table().internAll(texts, entries.data());
  std::vector<FastString> out;
  out.reserve(texts.size());
  for (const auto* entry : entries) out.push_back(FastString(entry));
  return out;
}

std::size_t internedStringCount() { return table().size(); }

std::size_t detail::longestInternProbe() { return table().longestProbe(); }

std::ostream& operator<<(std::ostream& out, const FastString& s) { return out << '"' << s.view() << '"'; }
std::ostream& operator<<(std::ostream& out, const NonDetFastString& s) { return out << s.fs; }
std::ostream& operator<<(std::ostream& out, const LexicalFastString& s) { return out << s.fs; }

} // namespace platform::compiler
