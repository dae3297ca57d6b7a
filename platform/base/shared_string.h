#pragma once
// SharedString: an immutable UTF-8 string in one machine word, for the names that fill a syntax
// tree. Up to 7 bytes are held inline; a longer string lives in one reference-counted heap block
// that copies share (the count is atomic, so values may be shared across threads). An ordinary
// value otherwise: equality and ordering by content, printing, implicit conversion from and to
// string views.

#include <atomic>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace platform::base {

class SharedString {
public:
  static constexpr std::size_t inlineCapacity = 7;

  SharedString() noexcept = default;
  SharedString(std::string_view text) : word_(make(text)) {}                      // NOLINT: implicit, a string value
  SharedString(const std::string& text) : SharedString(std::string_view(text)) {} // NOLINT
  SharedString(const char* text) : SharedString(std::string_view(text)) {}        // NOLINT
  SharedString(const SharedString& other) noexcept : word_(other.word_) { retain(); }
  SharedString(SharedString&& other) noexcept : word_(std::exchange(other.word_, emptyWord)) {}
  SharedString& operator=(const SharedString& other) noexcept {
    SharedString(other).swap(*this);
    return *this;
  }
  SharedString& operator=(SharedString&& other) noexcept {
    SharedString(std::move(other)).swap(*this);
    return *this;
  }
  ~SharedString() { release(); }

  void swap(SharedString& other) noexcept { std::swap(word_, other.word_); }

  // The string of the n <= inlineCapacity bytes held in the low bytes of `bytes`, the first byte
  // lowest, the others zero: for readers that load a short string's bytes as one word.
  static SharedString ofInlineBytes(std::uint64_t bytes, std::size_t n) noexcept {
    return SharedString(wordOfBytes(bytes, n), Adopt{});
  }

  class Batch;

  std::string_view view() const noexcept {
    if (isInline()) return {reinterpret_cast<const char*>(&word_) + 1, static_cast<std::size_t>((word_ & 0xFF) >> 1)};
    const Block* b = block();
    return {b->chars(), b->size};
  }
  operator std::string_view() const noexcept { return view(); } // NOLINT: implicit, a string value
  std::string str() const { return std::string(view()); }
  const char* data() const noexcept { return view().data(); }
  std::size_t size() const noexcept { return view().size(); }
  bool empty() const noexcept { return size() == 0; }

  friend bool operator==(const SharedString& a, const SharedString& b) noexcept {
    return a.word_ == b.word_ || a.view() == b.view();
  }
  friend std::strong_ordering operator<=>(const SharedString& a, const SharedString& b) noexcept {
    return a.view() <=> b.view();
  }

private:
  static_assert(std::endian::native == std::endian::little, "inline bytes follow the tag byte");
  static_assert(sizeof(std::uintptr_t) == 8, "the tag byte and seven inline bytes make one word");
  // Low bit 1: inline, the tag byte holds the length times two plus one, the bytes follow it.
  // Low bit 0: the address of a Block, with bit 1 set when the block lives in a batch's run (Batch
  // below), whose address the eight bytes before the block hold.
  static constexpr std::uintptr_t emptyWord = 1;

  struct Block {
    std::atomic<std::uint32_t> references;
    std::uint32_t size;
    const char* chars() const noexcept { return reinterpret_cast<const char*>(this + 1); }
  };
  static constexpr std::uintptr_t inRun = 2;
  struct Run;

  struct Adopt {};
  SharedString(std::uintptr_t word, Adopt) noexcept : word_(word) {}

  bool isInline() const noexcept { return (word_ & 1) != 0; }
  Block* block() const noexcept { return reinterpret_cast<Block*>(word_ & ~inRun); }
  void retain() const noexcept {
    if (!isInline()) block()->references.fetch_add(1, std::memory_order_relaxed);
  }
  // Inlined everywhere, so that dropping an inline string costs one test; a block is dropped out of line.
  [[gnu::always_inline]] void release() noexcept {
    if (!isInline()) drop(word_);
  }
  static void drop(std::uintptr_t word) noexcept;
  static std::uintptr_t make(std::string_view text) {
    if (text.size() <= inlineCapacity) return inlineWord(text.data(), text.size());
    return reinterpret_cast<std::uintptr_t>(allocate(text));
  }
  // The word of n <= inlineCapacity bytes, built in a register from at most two loads (overlapping
  // when n is not a power of two): bytes copied one by one into the word's memory and then read as a
  // word would stall the processor on every short name a reader builds.
  static std::uintptr_t inlineWord(const char* p, std::size_t n) noexcept {
    std::uint64_t bytes = 0;
    if (n >= 4) {
      std::uint32_t first = 0;
      std::uint32_t last = 0;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      bytes = first | (std::uint64_t{last} << (8 * (n - 4)));
    } else if (n != 0) {
      bytes = std::uint64_t{static_cast<unsigned char>(p[0])} |
              (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << (8 * (n / 2))) |
              (std::uint64_t{static_cast<unsigned char>(p[n - 1])} << (8 * (n - 1)));
    }
    return wordOfBytes(bytes, n);
  }
  // The tag byte, then the bytes.
  static std::uintptr_t wordOfBytes(std::uint64_t bytes, std::size_t n) noexcept {
    return static_cast<std::uintptr_t>((bytes << 8) | (n << 1) | 1);
  }
  static Block* allocate(std::string_view text);
  static void destroy(Block* b) noexcept;

  std::uintptr_t word_ = emptyWord;
};

// Builds the strings of one batch, such as the names of one decode, into shared runs of memory: a
// string longer than the inline capacity, up to maxInRun bytes, takes room in the current run
// rather than a block of its own, so that one allocation serves many strings. The strings are
// ordinary values: each counts its own copies, and a run is freed once the batch and every string
// in it have let go of it. A string kept after the others are gone keeps its run alive, at most
// maxRunBytes. A batch is used by one thread at a time.
class SharedString::Batch {
public:
  static constexpr std::size_t maxInRun = 256;
  static constexpr std::size_t firstRunBytes = 512;
  static constexpr std::size_t maxRunBytes = 8192;

  Batch() noexcept = default;
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  ~Batch() { leaveRun(); }

  // A string of the bytes of `text`.
  [[gnu::always_inline]] SharedString make(std::string_view text) {
    if (text.size() <= inlineCapacity) return SharedString(inlineWord(text.data(), text.size()), Adopt{});
    return makeLonger(text);
  }

private:
  SharedString makeLonger(std::string_view text);
  // Stops making strings in the current run, freeing it when none of its strings is left.
  void leaveRun() noexcept;
  void startRun();
  // What a run's count of holders starts at while the batch fills it: it then falls by one for each
  // string dropped, and the batch takes the bias back, less the strings it made, when it leaves.
  static constexpr std::uint64_t bias = std::uint64_t{1} << 62;

  Run* run_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::uint64_t made_ = 0;
  std::size_t nextRunBytes_ = firstRunBytes;
};

std::ostream& operator<<(std::ostream& os, const SharedString& s);

} // namespace platform::base

template <> struct std::hash<platform::base::SharedString> {
  std::size_t operator()(const platform::base::SharedString& s) const noexcept {
    return std::hash<std::string_view>()(s.view());
  }
};
