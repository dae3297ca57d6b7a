#include "platform/syntax/printing.h"

#include <cstdint>
#include <cstdio>

#include "platform/stream/utf8.h"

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
  // A character is a sequence the stream decoder accepts, checked as it checks it; every other
  // byte prints as \x{..} on its own, and printing resumes at the next byte.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t len = stream::utf8::sequenceLength(bytes[i]);
    const char32_t c = len == 0 || len > utf8.size() - i ? stream::utf8::invalid : stream::utf8::decode(bytes + i, len);
    if (c == stream::utf8::invalid) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\x{%02X}", static_cast<unsigned>(bytes[i]));
      os << buf;
      ++i;
      continue;
    }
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
