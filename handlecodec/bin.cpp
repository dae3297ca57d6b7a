/*
 * Renders offsets and lists of already rendered items as text, neither needing the position's type
 * parameter.
 */
#include "handlecodec/bin.h"

namespace handlecodec::detail {

std::string showsPrecBinPtr(int precedence, Int offset) {
  std::string number = std::to_string(offset);
  if (offset < 0) number = "(" + number + ")";
  std::string body = "BinPtr " + number;
  // Offset -5 gives "BinPtr (-5)" at precedence 10 and "(BinPtr (-5))" at 11.
  return precedence >= 11 ? "(" + body + ")" : body;
}

// No items give "[]"; commas take no space after them.
std::string showListWith(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i != 0) out += ',';
    out += items[i];
  }
  return out + "]";
}

} // namespace handlecodec::detail
