#include "platform/compiler/fast_string.h"

#include "platform/base/errors.h"

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <shared_mutex>
#include <span>
#include <vector>

namespace platform::compiler {

namespace {

// The one intern table of the process. Entries and their bytes are stored one after another in
// large blocks that are never freed or moved, so entries interned together sit together. The
// index is an open-addressing hash table of (hash, entry) slots, at most half full, probed
// linearly. Lookups share a lock; an insertion takes it alone.
class InternTable {
public:
  const FastString::Entry* intern(std::string_view text) {
    const std::size_t hash = std::hash<std::string_view>{}(text);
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
    for (std::size_t i = 0; i < texts.size(); ++i) hashes[i] = std::hash<std::string_view>{}(texts[i]);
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

private:
  struct Slot {
    std::size_t hash = 0;
    const FastString::Entry* entry = nullptr;
  };

  static constexpr std::size_t blockSize = 1 << 16;

  const FastString::Entry* find(std::string_view text, std::size_t hash) const noexcept {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.entry == nullptr) return nullptr;
      if (slot.hash == hash && slot.entry->size == text.size() &&
          (text.empty() || std::memcmp(slot.entry->text, text.data(), text.size()) == 0))
        return slot.entry;
    }
  }

  void place(Slot slot) noexcept {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.hash & mask;
    while (slots_[i].entry != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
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

std::ostream& operator<<(std::ostream& out, const FastString& s) { return out << '"' << s.view() << '"'; }
std::ostream& operator<<(std::ostream& out, const NonDetFastString& s) { return out << s.fs; }
std::ostream& operator<<(std::ostream& out, const LexicalFastString& s) { return out << s.fs; }

} // namespace platform::compiler
