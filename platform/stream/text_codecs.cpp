/*
 * Moves characters and strings between UTF-8 text and the stream, including the paths for strings
 * that cross a buffer or chunk break. Reading examines a character in full before consuming it, so
 * a failure is raised with the reader still at its first byte. Writing a string that may leave the
 * current buffer settles its character count first. Lists share one writing loop, with or without
 * validation, depending on whether the writer's values were already checked.
 */
#include "platform/stream/text_codecs.h"

#include <cstring>
#include <optional>
#include <stdexcept>

namespace platform::stream {

namespace {
// Checks the character at the reader's position and returns its length; consumes nothing.
std::size_t characterLength(Reader& r) {
  const std::size_t length = utf8::sequenceLength(r.peekByte());
  if (length == 0) r.fail(messages::invalidChar);
  // The character may straddle a chunk break, so current() is used only after prefetch has brought
  // all its bytes together.
  if (!r.prefetch(length)) r.fail(messages::endOfInput);
  if (length > 1 && utf8::decode(r.current(), length) == utf8::invalid) r.fail(messages::invalidChar);
  return length;
}
} // namespace

void readCharacterInto(Reader& r, std::string& out) {
  const std::size_t length = characterLength(r);
  out.append(reinterpret_cast<const char*>(r.current()), length);
  r.skip(length);
}

void refuseCodePoint() { throw std::invalid_argument(std::string(messages::invalidCodePoint)); }

void Codec<char32_t>::write(BufferWriter& w, const char32_t& c) {
  checkWritable(c);
  // Room for the longest encoding, since encode stores straight into the buffer; only the bytes it
  // used are then counted. The check must come first: encode would turn 0x110000 into F4 90 80 80,
  // which decode refuses.
  w.ensure(4);
  w.advance(utf8::encode(c, w.position()));
}

char32_t Codec<char32_t>::read(Reader& r) {
  const std::size_t length = characterLength(r);
  const char32_t c = utf8::decode(r.current(), length);
  r.skip(length);
  return c;
}

std::size_t Codec<std::string>::countCopiedMixed(std::string_view s) {
  const std::size_t count = utf8::countMixedCharacters(s);
  if (count == utf8::illFormed) throw std::invalid_argument(std::string(messages::illFormedString));
  return count;
}

namespace {
// The bytes of a string lie apart from the list; asking for those a few strings ahead hides most
// of the wait for them.
constexpr std::size_t prefetchDistance = 16;
void prefetchAhead(std::span<const std::string> values, std::size_t i) {
  if (i + prefetchDistance < values.size()) {
    const char* ahead = values[i + prefetchDistance].data();
    __builtin_prefetch(ahead);
    __builtin_prefetch(ahead + 64);
  }
}
} // namespace

template <bool Checked, class Tracker>
void Codec<std::string>::writeAll(BufferWriter& w, std::span<const std::string> values, Tracker& tracker) {
  const utf8::CopyTellingAscii copy = utf8::fastestCopyTellingAscii();
  writeCount(w, values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    prefetchAhead(values, i);
    // Must precede the write, which may be the one that leaves the current buffer.
    if (!fits(w, values[i].size())) tracker.at(i);
    writeWith<Checked>(w, values[i], copy);
  }
}

void Codec<std::string>::writeList(BufferWriter& w, std::span<const std::string> values) {
  if (w.valuesChecked()) {
    UntrackedList untracked;
    writeAll<true>(w, values, untracked);
    return;
  }
  writeRefusable(
      w,
      [values](std::size_t from) {
        for (std::size_t i = from; i < values.size(); ++i) {
          prefetchAhead(values, i);
          checkText(values[i]);
        }
      },
      [&w, values](auto& tracker) { writeAll<false>(w, values, tracker); });
}

void Codec<std::string>::writeSlow(BufferWriter& w, std::string_view s) {
  // The count goes out ahead of the bytes and may be out of reach once they are written, so the
  // whole string is validated before either.
  const std::size_t count = utf8::countCharacters(s);
  if (count == utf8::illFormed) throw std::invalid_argument(std::string(messages::illFormedString));
  writeCount(w, count);
  w.writeBytes(reinterpret_cast<const Byte*>(s.data()), s.size());
}

void Codec<std::string>::writeCheckedSlow(BufferWriter& w, std::string_view s) {
  writeCount(w, utf8::isAscii(s) ? s.size() : utf8::countWellFormedCharacters(s));
  w.writeBytes(reinterpret_cast<const Byte*>(s.data()), s.size());
}

bool Codec<std::string>::mixedInCurrentChunk(Reader& r, std::uint64_t count, std::string_view& text) {
  const utf8::Scanned scanned = utf8::scanWellFormed(r.current(), r.available(), static_cast<std::size_t>(count));
  // Fewer characters can mean malformed bytes or a chunk break in the middle; readAfterCount tells
  // them apart.
  if (scanned.characters != count) return false;
  text = std::string_view(reinterpret_cast<const char*>(r.current()), scanned.bytes);
  return true;
}

std::string Codec<std::string>::readAfterCount(Reader& r, std::uint64_t left) {
  std::string out;
  std::optional<Reader::Reservation> reservation;
  while (left != 0) {
    // The well-formed characters the current chunk holds, in one pass. A character that is
    // malformed or straddles a chunk break goes through the character reader, which joins it or
    // fails at its offset.
    const Byte* p = r.current();
    const utf8::Scanned scanned = utf8::scanWellFormed(p, r.available(), static_cast<std::size_t>(left));
    r.skip(scanned.bytes);
    left -= scanned.characters;
    if (!reservation) {
      if (left == 0) return std::string(reinterpret_cast<const char*>(p), scanned.bytes);
      reservation.emplace(r, left, 1, 1);
      // The count comes from the input, so capacity follows what the reservation grants, not the
      // count itself.
      out.reserve(scanned.bytes + reservation->elements());
    }
    out.append(reinterpret_cast<const char*>(p), scanned.bytes);
    if (left != 0) {
      // The scan may have taken nothing, so this step is what guarantees progress: with C3 ending
      // one chunk and A9 starting the next, it joins the two and the next scan resumes after them.
      readCharacterInto(r, out);
      --left;
    }
  }
  return out;
}

} // namespace platform::stream
