// The character writer of literal fields (the form is described in astcodec/core/irregular.h).
#include <stdexcept>
#include <string>

#include "astcodec/core/irregular.h"
#include "platform/stream/messages.h"

namespace astcodec::core {

void checkChar(char32_t c) {
  if (c > 0x10FFFF) throw std::invalid_argument(std::string(platform::stream::messages::invalidCodePoint));
}

// Writes one character as UTF-8, one to four bytes by its size. The check runs first, so a refused
// character leaves no byte in the writer.
void writeChar(BufferWriter& w, char32_t c) {
  checkChar(c);
  // Room for the longest form is claimed once, so each branch can store through p and then advance
  // by only the bytes it used.
  w.ensure(4);
  platform::bytes::Byte* p = w.position();
  const auto v = static_cast<std::uint32_t>(c);
  if (v < 0x80) {
    p[0] = static_cast<platform::bytes::Byte>(v);
    w.advance(1);
  } else if (v < 0x800) {
    // The lead byte carries the high bits and the next one the low six: U+00E9 gives 0xC0 + 3 and
    // 0x80 | 0x29, so C3 A9.
    p[0] = static_cast<platform::bytes::Byte>(0xC0 + (v >> 6));
    p[1] = static_cast<platform::bytes::Byte>(0x80 | (v & 0x3F));
    w.advance(2);
  } else if (v < 0x10000) {
    p[0] = static_cast<platform::bytes::Byte>(0xE0 + (v >> 12));
    p[1] = static_cast<platform::bytes::Byte>(0x80 | ((v >> 6) & 0x3F));
    p[2] = static_cast<platform::bytes::Byte>(0x80 | (v & 0x3F));
    w.advance(3);
  } else {
    p[0] = static_cast<platform::bytes::Byte>(0xF0 + (v >> 18));
    p[1] = static_cast<platform::bytes::Byte>(0x80 | ((v >> 12) & 0x3F));
    p[2] = static_cast<platform::bytes::Byte>(0x80 | ((v >> 6) & 0x3F));
    p[3] = static_cast<platform::bytes::Byte>(0x80 | (v & 0x3F));
    w.advance(4);
  }
}

} // namespace astcodec::core
