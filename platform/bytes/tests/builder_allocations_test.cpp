// The allocations of builders, counted in a program of its own (the global operator new is
// replaced here).
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bytes/bytes.h"
#include "platform/testing/counted_new.h"

namespace {

using namespace platform::bytes;
using platform::testing::allocations;

// A chain `chain = std::move(chain) + step` grows one list of steps, as `+=` does, rather than
// copying the list at each step: its allocations are those of the list's growth alone.
TEST(BuilderAllocations, AChainOfSumsGrowsOneListOfSteps) {
  constexpr std::size_t appends = 4000;
  const Builder step = byteStringBuilder(ByteString{0x5A});
  for (const bool bySum : {false, true}) {
    Builder chain;
    const long before = allocations;
    for (std::size_t i = 0; i < appends; ++i) {
      if (bySum)
        chain = std::move(chain) + step;
      else
        chain += step;
    }
    const long made = allocations - before;
    // The list doubles as it grows: about log2(4000) = 12 allocations, whichever way it is built.
    EXPECT_LE(made, 16) << (bySum ? "by sums" : "by +=");
    EXPECT_EQ(toLazyByteString(chain).toStrict(), ByteString(std::span<const Byte>(std::vector<Byte>(appends, 0x5A))));
  }
}

} // namespace
