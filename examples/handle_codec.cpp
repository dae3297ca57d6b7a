// A handlecodec record of one's own type, written through a handle and read back, and what
// handlecodec raises on bad input.
#include <cstdint>
#include <iostream>
#include <vector>

#include "handlecodec/handlecodec.h"
#include "platform/base/errors.h"

// A sample: when it was taken and its value.
struct Sample {
  std::int64_t at = 0;
  std::uint32_t value = 0;
  bool operator==(const Sample&) const = default;
};

// The fields in order, each through handlecodec's own record (variable-length integers here).
void putSample(handlecodec::BinHandle& h, const Sample& s) {
  handlecodec::binaryInt64.put_(h, s.at);
  handlecodec::binaryWord32.put_(h, s.value);
}
Sample getSample(handlecodec::BinHandle& h) {
  const std::int64_t at = handlecodec::binaryInt64.get(h);
  return Sample{at, handlecodec::binaryWord32.get(h)};
}

// recordFromPut_ makes the record from the writer and the reader, and says that every sample takes
// bytes (lists of it then skip the test for elements of no bytes). Records used as elements have
// static storage.
inline constexpr auto binarySample =
    handlecodec::recordFromPut_<Sample, &putSample, &getSample, handlecodec::Writes::bytes>();
inline constexpr auto binarySamples = handlecodec::binaryList<binarySample>;

int main() {
  using namespace handlecodec;

  // The handle grows as it is written; reading starts where the cursor is put.
  BinHandle h = openBinMem(16);
  const std::vector<Sample> samples{{1, 10}, {2, 300}};
  binarySamples.put_(h, samples);
  seekBin(h, 0);
  if (binarySamples.get(h) != samples) return 1;

  // Input that ends early: an IOError of kind EndOfFile, "binaryfront.getPrim: end of file",
  // without an offset (the handle's cursor tells where reading stopped).
  BinHandle cut = unsafeUnpackBinBuffer(platform::bytes::ByteString{0x02, 0x01});
  try {
    (void)binarySamples.get(cut);
    return 1;
  } catch (const platform::base::IOError& e) {
    std::cout << e.what() << " at cursor " << cut.cursor() << '\n';
  }

  // An interned string written through a handle without the write hooks of a string table.
  BinHandle plain = openBinMem(16);
  try {
    binaryFastString.put_(plain, platform::compiler::FastString("x"));
    return 1;
  } catch (const platform::base::Panic& e) {
    std::cout << e.what() << '\n';
  }
  return 0;
}
