/*
 * Checks that a ByteString copies when built from a span but shares storage when built over an
 * owner or sliced, and that a LazyByteString is judged by its bytes. Comparing data pointers tells
 * a copy from a shared view, which equal contents could not.
 */
#include "platform/bytes/bytes.h"

#include <gtest/gtest.h>

namespace {

using platform::bytes::Byte;
using platform::bytes::ByteString;
using platform::bytes::LazyByteString;

TEST(ByteString, ConstructionFromBytesCopies) {
  std::vector<Byte> source{1, 2, 3};
  ByteString copy{std::span<const Byte>(source)};
  // Would show up in `copy` if it still looked at the vector.
  source[0] = 9;
  EXPECT_EQ(copy, (ByteString{1, 2, 3}));
  EXPECT_NE(copy.data(), source.data());
}

TEST(ByteString, ViewOverStorageAndSlicesShareIt) {
  auto storage = std::make_shared<std::vector<Byte>>(std::vector<Byte>{10, 11, 12, 13, 14});
  ByteString view(storage, storage->data(), storage->size());
  EXPECT_EQ(view.data(), storage->data());
  const ByteString middle = view.slice(1, 3);
  EXPECT_EQ(middle.data(), storage->data() + 1);
  EXPECT_EQ(middle, (ByteString{11, 12, 13}));
  EXPECT_EQ(view.drop(4), (ByteString{14}));
  EXPECT_EQ(view.take(2), (ByteString{10, 11}));
  // Out-of-range slices are clamped, never read past the window.
  EXPECT_TRUE(view.slice(7, 2).empty());
  // Only 2 bytes remain from offset 3 of 5, so the length 100 is cut to 2.
  EXPECT_EQ(view.slice(3, 100), (ByteString{13, 14}));
  // The storage lives as long as a slice refers to it.
  storage.reset();
  EXPECT_EQ(middle[2], 13);
}

TEST(ByteString, OrderingIsLexicographic) {
  EXPECT_LT((ByteString{1, 2}), (ByteString{1, 3}));
  EXPECT_LT((ByteString{1, 2}), (ByteString{1, 2, 0}));
  EXPECT_EQ(ByteString{}, ByteString::fromString(""));
}

TEST(LazyByteString, EqualityAndSizeIgnoreChunkBoundaries) {
  const LazyByteString a({ByteString{1, 2}, ByteString{}, ByteString{3, 4, 5}});
  const LazyByteString b({ByteString{1}, ByteString{2, 3, 4}, ByteString{5}});
  EXPECT_EQ(a.chunks().size(), 2u) << "empty chunks are dropped";
  EXPECT_EQ(a.size(), 5u);
  EXPECT_EQ(a, b);
  // Same size but a different last byte, so the size check alone cannot tell them apart.
  EXPECT_NE(a, LazyByteString::fromStrict(ByteString{1, 2, 3, 4, 6}));
  EXPECT_EQ(a.toStrict(), (ByteString{1, 2, 3, 4, 5}));
  EXPECT_TRUE(LazyByteString().toStrict().empty());
}

} // namespace
