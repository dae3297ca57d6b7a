// Deferred values, read only when first needed, and a forward section, whose second part is
// written first but read first.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "handlecodec/handlecodec.h"

namespace {
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}
inline constexpr auto binaryWords = handlecodec::binaryList<handlecodec::binaryWord32>;
} // namespace

int main() {
  using namespace handlecodec;
  BinHandle h = openBinMem(64);
  lazyPut(binaryWord32, h, std::uint32_t{300});
  lazyPutMaybe(binaryWord32, h, std::optional<std::uint32_t>{7});
  lazyPutMaybe(binaryWord32, h, std::optional<std::uint32_t>{});
  // Part B, the list, is written first; part A, written after it, receives its count.
  forwardPut_(
      h, [&](std::size_t n) { binaryInt.put_(h, static_cast<Int>(n)); },
      [&] {
        const std::vector<std::uint32_t> words{1, 2, 3};
        binaryWords.put_(h, words);
        return words.size();
      });

  // A deferred value is a 4-byte big-endian slot holding the absolute end of the value, then the
  // value: 300 in LEB128 ends at 6. The optional one is a tag byte 1 before it, or 0 alone. The
  // forward section's slot holds where part A starts (21), after part B.
  const std::vector<Byte> expected{0, 0, 0, 6,  0xAC, 0x02,           // lazyPut 300
                                   1, 0, 0, 0,  12,   7,              // lazyPutMaybe 7
                                   0,                                 // lazyPutMaybe nothing
                                   0, 0, 0, 21, 3,    1,    2, 3, 3}; // slot, part B, part A
  check(std::vector<Byte>(h.data(), h.data() + h.cursor()) == expected, "bytes");

  seekBin(h, 0);
  const Lazy<std::uint32_t> first = lazyGet(binaryWord32, h);
  check(h.cursor() == 6 && !first.forced(), "lazyGet skips the value unread");
  const std::optional<Lazy<std::uint32_t>> present = lazyGetMaybe(binaryWord32, h);
  const std::optional<Lazy<std::uint32_t>> absent = lazyGetMaybe(binaryWord32, h);
  check(present.has_value() && !absent.has_value(), "optional tags");
  // Part A is read first; the cursor is then left at part B.
  const Int count = forwardGet(h, [&] { return binaryInt.get(h); });
  const std::vector<std::uint32_t> words = binaryWords.get(h);
  check(count == 3 && words == std::vector<std::uint32_t>{1, 2, 3} && h.cursor() == 21, "forward section");

  // The deferred values are read now, each by a reader of its own over the bytes read past.
  check(first.get() == 300 && first.forced() && present->get() == 7, "deferred values");
  std::cout << "deferred: " << first.get() << ", maybe: " << **present << ", absent read as nothing\n";
  std::cout << "forward section: count " << count << " read before the list, " << expected.size() << " bytes\n";
  return 0;
}
