/*
 * Checks the reuse of chunk storage after the byte strings over it are gone. The tests let an
 * inner scope release a first output, then compare storage addresses or the cached byte count with
 * what the limit allows. The limit and the cache outlive a single test, so the fixture empties the
 * cache first and puts the limit back at the end.
 */
#include "platform/bytes/bytes.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "fixedprims/fixedprims.h"

namespace {

using namespace platform::bytes;

// Each test starts from an empty cache with the given limit and restores the limit after.
class ChunkCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = chunkCacheLimit();
    setChunkCacheLimit(0);
  }
  void TearDown() override { setChunkCacheLimit(saved_); }

private:
  std::size_t saved_ = 0;
};

// `chunks` full default-sized chunks after the small first one, of bytes counting up from `seed`.
LazyByteString encodeChunks(std::size_t chunks, std::uint8_t seed) {
  std::vector<std::uint8_t> values(smallChunkSize + chunks * defaultChunkSize);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint8_t>(seed + i);
  return toLazyByteString(primMapVector(fixedprims::word8, values));
}

std::vector<std::size_t> chunkSizes(const LazyByteString& bytes) {
  std::vector<std::size_t> sizes;
  for (const ByteString& chunk : bytes.chunks()) sizes.push_back(chunk.size());
  return sizes;
}

TEST_F(ChunkCacheTest, ReleasedChunksAreWrittenAgainWithTheSameBytesAndBoundaries) {
  const LazyByteString uncached = encodeChunks(4, 7);
  setChunkCacheLimit(1 << 20);
  std::set<const Byte*> released;
  {
    const LazyByteString first = encodeChunks(4, 1);
    // Starts at 1 because the small first chunk is not expected to be cached: 4 of the 5 chunks
    // count below.
    for (std::size_t i = 1; i < first.chunks().size(); ++i) released.insert(first.chunks()[i].data());
  }
  EXPECT_EQ(chunkCacheBytes(), 4 * cachedChunkSize());
  // A different seed from the first output, so stale bytes in a reused chunk would make the
  // comparison fail.
  const LazyByteString second = encodeChunks(4, 7);
  EXPECT_EQ(second, uncached);
  EXPECT_EQ(chunkSizes(second), chunkSizes(uncached));
  ASSERT_EQ(second.chunks().size(), 5u);
  for (std::size_t i = 1; i < second.chunks().size(); ++i) EXPECT_EQ(released.count(second.chunks()[i].data()), 1u);
}

TEST_F(ChunkCacheTest, AChunkStillReferencedIsNotReused) {
  setChunkCacheLimit(1 << 20);
  ByteString kept;
  {
    const LazyByteString first = encodeChunks(2, 1);
    kept = first.chunks()[1].slice(100, 10);
  }
  // A copy with its own storage, which stays as it was even if the kept chunk were overwritten.
  const ByteString expected(kept.span());
  const LazyByteString second = encodeChunks(4, 99);
  // The slice began at offset 100, so going back 100 gives the start of its chunk.
  for (const ByteString& chunk : second.chunks()) EXPECT_NE(chunk.data(), kept.data() - 100);
  EXPECT_EQ(kept, expected);
}

TEST_F(ChunkCacheTest, HoldsNoMoreThanItsLimit) {
  setChunkCacheLimit(2 * cachedChunkSize());
  { const LazyByteString out = encodeChunks(5, 1); }
  EXPECT_EQ(chunkCacheBytes(), 2 * cachedChunkSize());
  // Lowering the limit must shrink the cache at once, without another output being released.
  setChunkCacheLimit(cachedChunkSize());
  EXPECT_EQ(chunkCacheBytes(), cachedChunkSize());
  setChunkCacheLimit(0);
  EXPECT_EQ(chunkCacheBytes(), 0u);
  { const LazyByteString out = encodeChunks(3, 1); }
  EXPECT_EQ(chunkCacheBytes(), 0u);
}

} // namespace
