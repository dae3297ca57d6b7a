// The in-memory driver keeps no memory of its own: a chunk lives exactly as long as a byte string
// over it, and releasing the last one gives its storage back to the allocator.
#include "platform/bytes/bytes.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/bytes/tests/primitives.h"
#include "platform/testing/heap_bytes.h"

namespace {

using namespace platform::bytes;
using namespace platform::bytes::testing;
using platform::testing::heapBytesAddedSince;
using platform::testing::heapBytesInUse;

TEST(ChunkRelease, ReleasingTheLastByteStringOverAChunkFreesItsStorage) {
  constexpr std::size_t chunks = 8;
  const std::vector<std::uint8_t> values(smallChunkSize + chunks * defaultChunkSize, 0x3C);
  const std::size_t before = heapBytesInUse();
  ByteString kept;
  {
    const LazyByteString out = toLazyByteString(primMapVector(word8, values));
    ASSERT_EQ(out.chunks().size(), chunks + 1);
    EXPECT_GE(heapBytesAddedSince(before), chunks * defaultChunkSize);
    kept = out.chunks()[1].slice(100, 10);
  }
  EXPECT_LT(heapBytesAddedSince(before), 2 * defaultChunkSize) << "only the chunk under the kept slice stays";
  EXPECT_EQ(kept, ByteString(std::vector<Byte>(10, 0x3C)));
  kept = {};
  EXPECT_LT(heapBytesAddedSince(before), defaultChunkSize);
}

} // namespace
