// Writes a small record with fixedprims' primitives and reads it back by hand.
//
// primFixed makes a builder of one value, primMapVector a builder of a run of values (it keeps a
// copy of them); builders join with `+`, and toLazyByteString runs one into bytes. fixedprims only
// writes: it has no decoder, so the reader of these bytes is the caller's own (here the byte-order
// loads of platform/base).
#include <cstdint>
#include <iostream>
#include <vector>

#include "fixedprims/fixedprims.h"
#include "platform/base/byte_order.h"
#include "platform/bytes/bytes.h"

int main() {
  using namespace platform::bytes;

  // A magic number in big-endian order, a count in little-endian order, then the samples as
  // big-endian doubles.
  const std::vector<double> samples{1.0, -0.5};
  const Builder record = primFixed(fixedprims::word32BE, 0xCAFEF00D) +
                         primFixed(fixedprims::word16LE, static_cast<std::uint16_t>(samples.size())) +
                         primMapVector(fixedprims::doubleBE, samples);

  const ByteString bytes = toLazyByteString(record).toStrict();
  std::cout << toHex(bytes.span()) << '\n';
  const ByteString expected{0xCA, 0xFE, 0xF0, 0x0D,                          // the magic number
                            0x02, 0x00,                                      // the count
                            0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 1.0
                            0xBF, 0xE0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}; // -0.5
  if (bytes != expected) return 1;

  const auto magic = platform::base::loadBigEndian<std::uint32_t>(bytes.data());
  const auto count = platform::base::loadLittleEndian<std::uint16_t>(bytes.data() + 4);
  return magic == 0xCAFEF00D && count == 2 ? 0 : 1;
}
