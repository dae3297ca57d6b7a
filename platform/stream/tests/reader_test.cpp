// The Reader: it pulls a chunk only when a read needs one and never after the end of input, joins
// only across chunk breaks, and keeps every byte it gathered for a read that could not complete.
#include "platform/testing/one_chunk_source.h"
#include "platform/testing/wire_vectors.h"

namespace {

using namespace platform::testing;
using namespace platform::stream;
namespace msg = platform::stream::messages;
using Bytes = std::vector<Byte>;

// Hands out the given chunks and counts every request, also those after the end.
class CountingSource final : public ChunkSource {
public:
  explicit CountingSource(std::vector<Bytes> chunks) : chunks_(std::move(chunks)) {}
  ByteString next() override {
    ++requests;
    if (index_ == chunks_.size()) return {};
    return ByteString(std::span<const Byte>(chunks_[index_++]));
  }
  int requests = 0;

private:
  std::vector<Bytes> chunks_;
  std::size_t index_ = 0;
};

TEST(Reader, PullsOnlyWhenAReadNeedsMoreAndNeverAfterTheEnd) {
  CountingSource source({{1, 2}, {3}});
  Reader r(source);
  EXPECT_EQ(source.requests, 0) << "nothing is read before the first read";
  EXPECT_EQ(r.readByte(), 1);
  EXPECT_EQ(source.requests, 1);
  EXPECT_EQ(r.readByte(), 2);
  EXPECT_EQ(source.requests, 1);
  EXPECT_EQ(r.readByte(), 3);
  EXPECT_EQ(source.requests, 2);
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(source.requests, 3);
  EXPECT_TRUE(r.atEnd());
  EXPECT_FALSE(r.prefetch(1));
  EXPECT_THROW(r.readByte(), DecodeFailure);
  EXPECT_EQ(source.requests, 3) << "no request after the source gave end of input";
  EXPECT_EQ(r.offset(), 3);
}

TEST(Reader, JoinsAValueAcrossChunksAndKeepsTheRestAsInput) {
  CountingSource source({{0, 0, 0}, {0, 0}, {0, 0, 42, 7, 8}});
  Reader r(source);
  EXPECT_EQ(r.readBigEndian<std::int64_t>(), 42);
  EXPECT_EQ(r.offset(), 8);
  EXPECT_EQ(flat(r.remaining()), (Bytes{7, 8}));
  EXPECT_EQ(r.readBigEndian<std::uint16_t>(), 0x0708);
  EXPECT_TRUE(r.atEnd());
}

TEST(Reader, AFailedPrefetchConsumesNothingAndKeepsWhatItGathered) {
  CountingSource source({{1}, {2, 3}});
  Reader r(source);
  EXPECT_EQ(r.readByte(), 1);
  EXPECT_FALSE(r.prefetch(4));
  EXPECT_EQ(r.offset(), 1);
  EXPECT_EQ(flat(r.remaining()), (Bytes{2, 3}));
  EXPECT_EQ(r.available(), 2u);
  try {
    r.take(3);
    FAIL() << "take past the end succeeded";
  } catch (const DecodeFailure& f) {
    EXPECT_EQ(f.offset, 1);
    EXPECT_EQ(f.message, msg::endOfInput);
  }
  EXPECT_EQ(r.readBigEndian<std::uint16_t>(), 0x0203);
}

TEST(Reader, RemainingIncludesChunksNotYetPulled) {
  const LazyByteString input = chunked({1, 2, 3, 4, 5}, {2, 4});
  Reader r(input);
  EXPECT_EQ(flat(r.remaining()), (Bytes{1, 2, 3, 4, 5}));
  r.readByte();
  EXPECT_EQ(flat(r.remaining()), (Bytes{2, 3, 4, 5}));
  EXPECT_EQ(r.remainingBound(), 4u);
}

// A list whose elements the current chunk could hold reserves without asking the source about the rest of the
// input; a count beyond the chunk asks.
TEST(Reader, ReservationsWithinTheCurrentChunkAskTheSourceNothing) {
  const auto questionsReading = [](const Bytes& bytes) {
    platform::testing::OneChunkSource source(bytes);
    Reader r(source);
    (void)runGetOrFail(binaryOf<std::vector<std::vector<std::int64_t>>>(), r);
    return source.questions();
  };
  EXPECT_EQ(questionsReading(concat(concat(count8(2), count8(1)), concat(count8(7), count8(0)))), 0);
  EXPECT_EQ(questionsReading(concat(count8(1), count8(1000))), 1);
}

// The lists being read share one budget: 64 KiB, and 16 bytes more for each byte consumed. A nested list gets what the
// lists around it left, and the room returns when a list's scope ends.
TEST(Reader, NestedReservationsShareOneBudget) {
  const LazyByteString input = whole(Bytes(1 << 20, 0));
  Reader r(input);
  ASSERT_TRUE(r.prefetch(100));
  constexpr std::uint64_t announced = std::uint64_t{1} << 40;
  {
    const Reader::Reservation outer(r, announced, 1, 64);
    EXPECT_EQ(outer.elements(), 1024u);
    {
      const Reader::Reservation inner(r, announced, 1, 64);
      EXPECT_EQ(inner.elements(), 0u);
    }
    r.skip(100);
    const Reader::Reservation inner(r, announced, 1, 64);
    EXPECT_EQ(inner.elements(), 25u);
    const Reader::Reservation innermost(r, announced, 1, 1);
    EXPECT_EQ(innermost.elements(), 0u);
  }
  const Reader::Reservation again(r, announced, 1, 1);
  EXPECT_EQ(again.elements(), 64u * 1024);
  // Within the budget, the input left bounds the reservation as before.
  const Reader::Reservation small(r, 3, 1 << 20, 1);
  EXPECT_EQ(small.elements(), 0u);
}

TEST(Reader, ByteStringsInsideAChunkShareItsStorage) {
  const ByteString chunk{0, 1, 2, 3, 4, 5};
  const LazyByteString input = LazyByteString::fromStrict(chunk);
  Reader r(input);
  r.readByte();
  const ByteString inside = r.readByteString(3);
  EXPECT_EQ(inside.data(), chunk.data() + 1);
  EXPECT_EQ(inside, (ByteString{1, 2, 3}));
  const ByteString across = [] {
    const LazyByteString split = chunked({1, 2, 3, 4}, {1, 3});
    Reader rr(split);
    return rr.readByteString(4);
  }();
  EXPECT_EQ(across, (ByteString{1, 2, 3, 4}));
}

TEST(Reader, DepthGuardBoundsNesting) {
  const LazyByteString input;
  Reader r(input);
  std::vector<std::unique_ptr<Reader::DepthGuard>> guards;
  for (int i = 0; i < Reader::maxDepth; ++i) guards.push_back(std::make_unique<Reader::DepthGuard>(r));
  EXPECT_THROW(Reader::DepthGuard extra(r), DecodeFailure);
  guards.pop_back();
  EXPECT_NO_THROW(Reader::DepthGuard again(r));
}

TEST(Runners, RunGetRaisesErrorCallWithOffsetAndMessage) {
  const LazyByteString input = chunked({1, 2, 3}, {1});
  try {
    runGet(binaryInt, input);
    FAIL() << "short input decoded";
  } catch (const platform::base::ErrorCall& e) {
    EXPECT_EQ(e.message(), msg::runFailure(0, msg::endOfInput));
  }
}

TEST(Runners, OtherExceptionsPassThrough) {
  static constexpr Binary<int> throwing{nullptr, [](Reader&) -> int { throw std::runtime_error("inner"); }, nullptr,
                                        nullptr, nullptr};
  EXPECT_THROW(runGetOrFail(throwing, LazyByteString()), std::runtime_error);
  EXPECT_THROW(runGet(throwing, LazyByteString()), std::runtime_error);
}

TEST(Runners, AGetThatNeedsNoBytesSucceedsOnEmptyInput) {
  static constexpr Binary<int> constant{nullptr, [](Reader&) { return 7; }, nullptr, nullptr, nullptr};
  auto result = runGetOrFail(constant, LazyByteString());
  ASSERT_TRUE(decoded(result));
  EXPECT_EQ(doneOf(result).value, 7);
  EXPECT_EQ(doneOf(result).offset, 0);
}

} // namespace
