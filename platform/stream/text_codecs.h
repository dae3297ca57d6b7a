#pragma once
// Char (char32_t, UTF-8) and String (std::string holding UTF-8; on the wire the character count as
// 8 bytes big-endian, then the characters). Put rejects a code point above U+10FFFF or a string
// that is not well-formed with std::invalid_argument; get rejects malformed bytes at the offset of
// the character that starts them.

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/stream/codec.h"
#include "platform/stream/utf8.h"

namespace platform::stream {

// Reads one character and appends its bytes to `out`; returns nothing to keep strings copy-free.
void readCharacterInto(Reader& r, std::string& out);

// Throws the writers' std::invalid_argument for a code point above U+10FFFF.
[[noreturn]] void refuseCodePoint();

template <> struct Codec<char32_t> {
  static constexpr std::size_t minSize = 1;
  static void checkWritable(char32_t c) {
    if (c > 0x10FFFF) [[unlikely]]
      refuseCodePoint();
  }
  static void write(BufferWriter& w, const char32_t& c);
  static char32_t read(Reader& r);
};

template <> struct Codec<std::string> {
  static constexpr std::size_t minSize = 8;
  static void checkWritable(const std::string& s) { checkText(s); }
  // What writeText refuses: text that is not well-formed.
  static void checkText(std::string_view s) {
    if (!utf8::isAscii(s)) [[unlikely]]
      (void)countCopiedMixed(s);
  }
  static void write(BufferWriter& w, const std::string& s) { writeText(w, s); }
  // The same form, from any run of UTF-8 bytes.
  static void writeText(BufferWriter& w, std::string_view s) {
    writeWith<false>(w, s,
                     [](char* to, const char* from, std::size_t n) { return utf8::copyTellingAscii(to, from, n); });
  }
  // A whole list: the count, then each string, copied with the fastest copy the processor has. A
  // refused list leaves nothing of it in the writer (writeRefusable); strings checked already are
  // not checked again.
  static void writeList(BufferWriter& w, std::span<const std::string> values);
  // Reads a string and returns make(its bytes), a view valid during the call: the bytes in place
  // when the whole string lies in the current chunk, otherwise gathered into a temporary first.
  // The same checks and failures as read either way.
  template <class Make> static auto readWith(Reader& r, Make&& make) {
    const std::uint64_t count = readCount(r);
    // The usual string: ASCII, in the current chunk.
    if (count <= r.available()) [[likely]] {
      const std::string_view text(reinterpret_cast<const char*>(r.current()), static_cast<std::size_t>(count));
      if (utf8::isAscii(text)) [[likely]] {
        auto out = make(text);
        r.skip(text.size());
        return out;
      }
    }
    return readOther(r, count, make);
  }
  static std::string read(Reader& r) {
    return readWith(r, [](std::string_view text) { return std::string(text); });
  }

private:
  // A string that is not all ASCII or does not lie in the current chunk, out of line.
  template <class Make>
  [[gnu::noinline]] static std::invoke_result_t<Make&, std::string_view> readOther(Reader& r, std::uint64_t count,
                                                                                   Make& make) {
    std::string_view text;
    if (count <= r.available() && mixedInCurrentChunk(r, count, text)) {
      auto out = make(text);
      r.skip(text.size());
      return out;
    }
    return make(std::string_view(readAfterCount(r, count)));
  }
  // Whether the `count` characters at the reader's position lie in the current chunk, all
  // well-formed; then `text` holds their bytes. Consumes nothing.
  static bool mixedInCurrentChunk(Reader& r, std::uint64_t count, std::string_view& text);
  // The characters of a string whose count has been read, across chunks or failing at the
  // offset of a malformed character.
  static std::string readAfterCount(Reader& r, std::uint64_t left);

  // Whether a string of `size` bytes fits the writer's current buffer with its count.
  static bool fits(const BufferWriter& w, std::size_t size) noexcept {
    const std::ptrdiff_t free = w.range().free();
    return free >= 8 && size <= static_cast<std::size_t>(free - 8);
  }
  // The list's count and strings, telling `tracker` which string is being written when it may
  // reach a new buffer.
  template <bool Checked, class Tracker>
  static void writeAll(BufferWriter& w, std::span<const std::string> values, Tracker& tracker);
  // Writes `s`, copying its bytes with `copy` (utf8::copyTellingAscii's contract). `Checked`: `s` is
  // known to be well-formed, and is counted without checking it again.
  template <bool Checked, class Copy> static void writeWith(BufferWriter& w, std::string_view s, Copy&& copy) {
    const std::size_t size = s.size();
    if (fits(w, size)) [[likely]] {
      // Room for the count and the bytes: copy while checking for ASCII, then store the count.
      // Nothing counts as written until the writer advances, so a rejected string leaves no bytes.
      Byte* out = w.position();
      std::size_t count = size;
      if (!copy(reinterpret_cast<char*>(out + 8), s.data(), size)) [[unlikely]]
        count = Checked ? utf8::countWellFormedCharacters(s) : countCopiedMixed(s);
      storeInt64(static_cast<std::int64_t>(count), out);
      w.advance(8 + size);
      return;
    }
    if constexpr (Checked)
      writeCheckedSlow(w, s);
    else
      writeSlow(w, s);
  }
  // The characters of a string that is not all ASCII, whose bytes are already in place; throws
  // std::invalid_argument when it is not well-formed.
  static std::size_t countCopiedMixed(std::string_view s);
  // Strings that do not fit the current buffer.
  static void writeSlow(BufferWriter& w, std::string_view s);
  static void writeCheckedSlow(BufferWriter& w, std::string_view s);
};

} // namespace platform::stream
