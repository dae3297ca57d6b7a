#include "platform/syntax/printing.h"

#include <cstdio>

namespace platform::syntax {

namespace {

void printCodePoint(std::ostream& os, char32_t c, char quote) {
  if (c == static_cast<char32_t>(quote) || c == U'\\') {
    os << '\\' << static_cast<char>(c);
  } else if (c >= 0x20 && c < 0x7F) {
    os << static_cast<char>(c);
  } else {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\u{%X}", static_cast<unsigned>(c));
    os << buf;
  }
}

} // namespace

void printString(std::ostream& os, std::string_view utf8) {
  os << '"';
  // Decodes leniently: a byte that does not start a well-formed sequence prints as \x{..}.
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (len == 0 || i + len > utf8.size()) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\x{%02X}", static_cast<unsigned>(b));
      os << buf;
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : (b & (0x7F >> len));
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    printCodePoint(os, c, '"');
    i += len;
  }
  os << '"';
}

void printChar(std::ostream& os, Char c) {
  os << '\'';
  printCodePoint(os, c, '\'');
  os << '\'';
}

std::ostream& operator<<(std::ostream& os, const Bytes& b) {
  return os << "Bytes[" << b.size() << ": " << platform::bytes::toHex(b.span()) << ']';
}

} // namespace platform::syntax
