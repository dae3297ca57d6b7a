#pragma once
// Interned strings. Every distinct byte sequence is stored once, in one process-wide table, and
// gets a unique key; a FastString is a pointer to its table entry, so copying is free and
// equality is a pointer comparison. Entries are never freed.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::compiler {

class FastString {
public:
  // The empty string.
  FastString();
  // The interned string with exactly these bytes (copied into the table if new).
  explicit FastString(std::string_view text);

  // A machine integer, equal for equal strings and different for different ones.
  std::int32_t uniqueKey() const noexcept { return entry_->key; }
  std::span<const std::uint8_t> bytes() const noexcept {
    return {reinterpret_cast<const std::uint8_t*>(entry_->text), entry_->size};
  }
  std::string_view view() const noexcept { return {entry_->text, entry_->size}; }
  std::size_t size() const noexcept { return entry_->size; }
  bool empty() const noexcept { return entry_->size == 0; }

  friend bool operator==(const FastString& a, const FastString& b) noexcept { return a.entry_ == b.entry_; }

  // A table entry: its key and its bytes, which live in the table's storage for good.
  struct Entry {
    std::int32_t key;
    std::size_t size;
    const char* text;
  };

private:
  explicit FastString(const Entry* entry) noexcept : entry_(entry) {}
  friend FastString mkFastStringBytes(const std::uint8_t* bytes, std::size_t length);
  friend std::vector<FastString> mkFastStringsBytes(std::span<const std::string_view> texts);
  const Entry* entry_;
};

FastString mkFastString(std::string_view text);
// The interned string of the `length` bytes at `bytes`. The bytes are copied when the string is
// new; no reference to them is kept.
FastString mkFastStringBytes(const std::uint8_t* bytes, std::size_t length);
// The interned strings of many byte runs at once, in order: the same results as one
// mkFastStringBytes per run, with the lookups batched.
std::vector<FastString> mkFastStringsBytes(std::span<const std::string_view> texts);
// How many distinct strings have been interned so far.
std::size_t internedStringCount();

namespace detail {
// The most slots of the intern table's index that finding an interned string visits: a check of
// its hashing, for tests.
std::size_t longestInternProbe();
} // namespace detail

std::ostream& operator<<(std::ostream& out, const FastString& s);

// A FastString ordered by its unique key: fast, but the order depends on interning order.
struct NonDetFastString {
  FastString fs;
  friend bool operator==(const NonDetFastString&, const NonDetFastString&) = default;
  friend std::strong_ordering operator<=>(const NonDetFastString& a, const NonDetFastString& b) noexcept {
    return a.fs.uniqueKey() <=> b.fs.uniqueKey();
  }
};

// A FastString ordered by its bytes.
struct LexicalFastString {
  FastString fs;
  friend bool operator==(const LexicalFastString&, const LexicalFastString&) = default;
  friend std::strong_ordering operator<=>(const LexicalFastString& a, const LexicalFastString& b) noexcept {
    return a.fs.view() <=> b.fs.view();
  }
};

std::ostream& operator<<(std::ostream& out, const NonDetFastString& s);
std::ostream& operator<<(std::ostream& out, const LexicalFastString& s);

} // namespace platform::compiler
