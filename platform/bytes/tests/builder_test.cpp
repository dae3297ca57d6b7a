/*
 * Checks how a BufferWriter asks its driver for space, and that a Builder yields the same bytes
 * however the buffers break. The writer tests pair a small array with a driver that logs its
 * calls, so that the exact request and position can be compared. The schedule test runs one
 * builder through toLazyByteString and then through runScheduled, taking the first result as the
 * reference for the second.
 */
#include "platform/bytes/bytes.h"

#include <array>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bytes/tests/primitives.h"

namespace {

using namespace platform::bytes;
using namespace platform::bytes::testing;

// A driver that only records; the test decides the ranges it returns.
struct RecordingDriver final : BufferDriver {
  std::vector<std::pair<std::size_t, Byte*>> calls;
  // Handed out whole on each call, whatever size was asked for, so a test must not write more than
  // 64 bytes after a refill.
  std::vector<Byte> spare = std::vector<Byte>(64);
  BufferRange bufferFull(std::size_t needed, Byte* position) override {
    calls.emplace_back(needed, position);
    return {spare.data(), spare.data() + spare.size()};
  }
};

TEST(BufferWriter, ExactlyNFreeBytesStoresInPlace) {
  RecordingDriver driver;
  std::array<Byte, 8> area{};
  // Free space equal to the width is the border case: 8 bytes are free and 8 are needed, so the
  // driver must not be called.
  BufferWriter w(driver, {area.data(), area.data() + 8});
  w.write(word64BE, 0x0102030405060708);
  EXPECT_TRUE(driver.calls.empty());
  EXPECT_EQ(w.position(), area.data() + 8);
  EXPECT_EQ(area[0], 1);
  EXPECT_EQ(area[7], 8);
}

TEST(BufferWriter, OneByteShortAsksForNAtTheUnchangedPosition) {
  RecordingDriver driver;
  std::array<Byte, 8> area{};
  // The range ends after 7 of the 8 bytes. The value must move whole to the new buffer rather than
  // being split, so area stays zero and the first byte, 1, lands in spare.
  BufferWriter w(driver, {area.data(), area.data() + 7});
  w.write(word64BE, 0x0102030405060708);
  ASSERT_EQ(driver.calls.size(), 1u);
  EXPECT_EQ(driver.calls[0].first, 8u);
  EXPECT_EQ(driver.calls[0].second, area.data());
  EXPECT_EQ(area[0], 0) << "nothing stored in the short buffer";
  EXPECT_EQ(driver.spare[0], 1);
}

TEST(BufferWriter, NegativeFreeSpaceCountsAsFull) {
  RecordingDriver driver;
  std::array<Byte, 8> area{};
  // The end lies two bytes before the position, so the free space is -2 and even a request for 0
  // bytes does not fit.
  BufferWriter w(driver, {area.data() + 4, area.data() + 2});
  w.ensure(0);
  ASSERT_EQ(driver.calls.size(), 1u);
  EXPECT_EQ(driver.calls[0].first, 0u);
  EXPECT_EQ(driver.calls[0].second, area.data() + 4);
}

// A size no buffer can hold, above PTRDIFF_MAX, is refused with std::length_error before the
// driver is asked and with nothing moved; the largest size a buffer could hold goes to the driver.
TEST(BufferWriter, SizesNoBufferCanHoldAreRefused) {
  constexpr auto largest = static_cast<std::size_t>(PTRDIFF_MAX);
  // Converted to ptrdiff_t these sizes turn negative, SIZE_MAX into -1, so a signed comparison
  // with the 8 free bytes would find that they fit.
  for (const std::size_t needed : {largest + 1, largest + 8, SIZE_MAX - 7, SIZE_MAX}) {
    RecordingDriver driver;
    std::array<Byte, 8> area{};
    BufferWriter w(driver, {area.data(), area.data() + 8});
    EXPECT_THROW(w.ensure(needed), std::length_error) << needed;
    EXPECT_TRUE(driver.calls.empty()) << needed;
    EXPECT_EQ(w.position(), area.data()) << needed;
    EXPECT_EQ(w.range().end, area.data() + 8) << needed;
  }
  RecordingDriver driver;
  std::array<Byte, 8> area{};
  BufferWriter w(driver, {area.data(), area.data() + 8});
  // The driver answers with its 64 spare bytes even for this size, which is enough here because
  // nothing is written afterwards.
  w.ensure(largest);
  ASSERT_EQ(driver.calls.size(), 1u);
  EXPECT_EQ(driver.calls[0].first, largest);
  EXPECT_EQ(driver.calls[0].second, area.data());
}

// A primitive of no bytes has no runs to fill, and the run writers refuse it at compile time.
struct NoBytes {
  using value_type = std::uint8_t;
  static constexpr std::size_t width = 0;
  static void write(std::uint8_t, Byte*) noexcept {}
};
template <class Prim>
concept WritesRuns = requires(BufferWriter& w, const Prim& prim, std::span<const typename Prim::value_type> values,
                              std::vector<typename Prim::value_type> vector) {
  writePrimitives(w, prim, values);
  primMapVector(prim, vector);
};
// Shows that the concept accepts a normal primitive; without it, the refusal below could come from
// a mistake in the concept itself.
static_assert(WritesRuns<Primitive<std::uint32_t, std::endian::big>>);
static_assert(!WritesRuns<NoBytes>);

Builder sampleBuilder() {
  std::vector<std::uint32_t> words(100);
  std::iota(words.begin(), words.end(), 0xA0B0C000u);
  std::vector<Byte> run(300);
  std::iota(run.begin(), run.end(), Byte{0});
  return primFixed(word8, 7) + primMapVector(word32BE, words) + primFixed(doubleLE, 2.5) +
         byteStringBuilder(ByteString(std::span<const Byte>(run))) + primFixed(int16BE, -2);
}

TEST(Builder, BytesDoNotDependOnTheBufferSchedule) {
  const Builder builder = sampleBuilder();
  const LazyByteString reference = toLazyByteString(builder);
  EXPECT_EQ(reference.size(), 1u + 400 + 8 + 300 + 2);
  // Sizes below a primitive's width force a refill before it, 9 and {5, 1, 13} move the breaks to
  // uneven places, 4096 holds the 711 bytes at once, and {0, 1} starts with an empty buffer.
  const std::vector<std::vector<std::size_t>> schedules = {{1}, {2},    {3},        {7},    {8},
                                                           {9}, {1, 8}, {5, 1, 13}, {4096}, {0, 1}};
  for (const auto& schedule : schedules) {
    const ScheduledRun run = runScheduled(schedule, builder);
    EXPECT_EQ(run.bytes, reference) << "schedule starting " << schedule.front();
    for (const auto& request : run.requests) EXPECT_LE(request.position, reference.size());
  }
}

TEST(Builder, RequestsNameTheWidthAndThePosition) {
  const Builder builder = primFixed(word8, 1) + primFixed(word64BE, 2) + primFixed(word32LE, 3);
  const ScheduledRun run = runScheduled({1}, builder);
  // The first buffer of 1 byte takes the word8. The word64 then asks for 8 at position 1 and gets
  // exactly 8, so the word32 has to ask for 4 at position 9.
  const std::vector<BufferRequest> expected = {{8, 1}, {4, 9}};
  EXPECT_EQ(run.requests, expected);
  EXPECT_EQ(run.bytes.toStrict(), (ByteString{1, 0, 0, 0, 0, 0, 0, 0, 2, 3, 0, 0, 0}));
}

TEST(Builder, RunsTwiceWithTheSameBytes) {
  const Builder builder = sampleBuilder();
  EXPECT_EQ(toLazyByteString(builder), toLazyByteString(builder));
  EXPECT_TRUE(toLazyByteString(Builder()).empty());
}

// Appending a builder to itself doubles its bytes, however many times it is done and whatever
// steps it holds, with and without spare room in its list of steps.
TEST(Builder, AppendedToItselfRepeatsItsBytes) {
  struct Case {
    const char* name;
    Builder builder;
    ByteString once;
  };
  Builder withRoom = primFixed(word8, 9) + primFixed(int16BE, -2) + primFixed(word8, 5);
  withRoom = withRoom + Builder(); // the sum leaves its list of steps grown, with room to spare
  const std::vector<Case> cases = {
      {"one step", byteStringBuilder(ByteString{1, 2, 3}), ByteString{1, 2, 3}},
      {"three steps", primFixed(word8, 7) + byteStringBuilder(ByteString{1, 2}) + primFixed(word32BE, 0x0A0B0C0D),
       ByteString{7, 1, 2, 0x0A, 0x0B, 0x0C, 0x0D}},
      {"three steps with room", withRoom, ByteString{9, 0xFF, 0xFE, 5}},
      {"empty", Builder(), ByteString{}},
  };
  for (const Case& c : cases) {
    // A copy, so that the check after the loop can show that += left the case's own builder alone.
    Builder b = c.builder;
    std::vector<Byte> expected(c.once.span().begin(), c.once.span().end());
    for (int doubling = 1; doubling <= 5; ++doubling) {
      b += b;
      // A separate copy, since a vector's insert may not take its range from the vector itself.
      const std::vector<Byte> previous = expected;
      expected.insert(expected.end(), previous.begin(), previous.end());
      const ByteString out = toLazyByteString(b).toStrict();
      EXPECT_EQ(std::vector<Byte>(out.span().begin(), out.span().end()), expected)
          << c.name << ", after " << doubling << " doublings";
    }
    EXPECT_EQ(toLazyByteString(c.builder).toStrict(), c.once) << c.name << ": the original is unchanged";
  }
}

TEST(Builder, ChunksAreSmallFirstThenDefault) {
  // 160000 bytes exceed the first two chunks together, 4080 + 32752 = 36832, so at least a third
  // is needed.
  std::vector<std::uint64_t> values(20000, 0x1122334455667788ull);
  const LazyByteString out = toLazyByteString(primMapVector(word64Host, values));
  ASSERT_GE(out.chunks().size(), 3u);
  EXPECT_LE(out.chunks()[0].size(), smallChunkSize);
  EXPECT_GT(out.chunks()[1].size(), smallChunkSize);
  EXPECT_LE(out.chunks()[1].size(), defaultChunkSize);
  EXPECT_EQ(out.size(), values.size() * 8);
}

} // namespace
