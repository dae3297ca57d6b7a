// The file entry points: exact bytes in the file, the feed loop's chunked reads, failures as
// values or ErrorCall, I/O failures as IOError, and every file closed within its call.
#include "binaryfront/binaryfront.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/tests/left_pipes.h"
#include "platform/base/tests/nul_paths.h"
#include "platform/testing/temp_files.h"
#include "platform/testing/wire_vectors.h"

namespace {

using namespace platform::testing;
using namespace platform::stream;
using platform::testing::TempDir;
namespace msg = platform::stream::messages;
using platform::base::IOError;
using platform::bytes::defaultChunkSize;
using Bytes = std::vector<Byte>;

inline constexpr auto binaryInts = binaryOf<std::vector<std::int64_t>>();
// Its get reads nothing, which separates the effect of opening a file from that of reading it.
inline constexpr Binary<int> binaryNothing{nullptr, [](Reader&) { return 42; }, nullptr, nullptr, nullptr};

// The product is unsigned, so it wraps modulo 2^64 without undefined behaviour and fills the high
// bytes too. Element 0 is 0, and element 1 is negative because the factor has its top bit set.
std::vector<std::int64_t> sampleInts(std::size_t n) {
  std::vector<std::int64_t> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int64_t>(i * 0x9E3779B97F4A7C15ULL);
  return out;
}

TEST(FileCodec, FileHoldsExactlyTheEncodingAndDecodesBack) {
  TempDir dir;
  const auto path = dir / "ints.bin";
  const auto value = sampleInts(20000); // several chunks
  // Counted before the first call and compared after the last, so a descriptor left open by the
  // write or by either decode shows up.
  const std::size_t before = platform::testing::openDescriptors();
  binaryfront::encodeFile(binaryInts, path, value);
  EXPECT_EQ(platform::testing::readAll(path), flat(binaryfront::encode(binaryInts, value)));
  EXPECT_EQ(binaryfront::decodeFile(binaryInts, path), value);
  auto result = binaryfront::decodeFileOrFail(binaryInts, path);
  ASSERT_EQ(result.index(), 1u);
  EXPECT_EQ(std::get<1>(result), value);
  EXPECT_EQ(platform::testing::openDescriptors(), before);
}

TEST(FileCodec, EncodeFileOverALongerFileLeavesOnlyTheNewBytes) {
  TempDir dir;
  const auto path = dir / "over.bin";
  // The old content is far longer than the 8 bytes written next; without truncation at opening,
  // 99992 old bytes would stay behind them.
  platform::testing::writeAll(path, Bytes(100000, 0xAB));
  binaryfront::encodeFile(binaryInt, path, std::int64_t{3});
  EXPECT_EQ(platform::testing::readAll(path), count8(3));
}

TEST(FileCodec, AFileEndingInsideAValueFailsWithOffsetAndMessage) {
  TempDir dir;
  const auto path = dir / "cut.bin";
  const Bytes full = flat(binaryfront::encode(binaryInts, sampleInts(10000)));
  // Leaves 4 of the last Int's 8 bytes. The expected offset is therefore the cut size less 4, the
  // start of that Int.
  const Bytes cut(full.begin(), full.end() - 4);
  platform::testing::writeAll(path, cut);
  const std::size_t before = platform::testing::openDescriptors();
  auto result = binaryfront::decodeFileOrFail(binaryInts, path);
  ASSERT_EQ(result.index(), 0u);
  const binaryfront::FileFailure expected{static_cast<std::int64_t>(cut.size()) - 4, std::string(msg::endOfInput)};
  EXPECT_EQ(std::get<0>(result), expected);
  // Decodes the same bytes from memory, to show that reading in file chunks does not shift the
  // reported offset.
  auto inMemory = binaryfront::decodeOrFail(binaryInts, chunked(cut, {}));
  ASSERT_EQ(inMemory.index(), 0u);
  EXPECT_EQ(std::get<0>(inMemory).offset, expected.offset) << "the same offset as in memory";
  try {
    binaryfront::decodeFile(binaryInts, path);
    FAIL() << "decodeFile of a cut file returned";
  } catch (const platform::base::ErrorCall& e) {
    EXPECT_EQ(e.message(), msg::endOfInput) << "exactly the decoder's message, without the offset";
  }
  EXPECT_EQ(platform::testing::openDescriptors(), before);
}

TEST(FileCodec, EmptyFileGivesEndOfInputAtOnce) {
  TempDir dir;
  const auto path = dir / "empty.bin";
  platform::testing::writeAll(path, {});
  // An empty file is no failure in itself: a get that asks for no bytes still succeeds, while the
  // Int below fails at offset 0.
  EXPECT_EQ(binaryfront::decodeFile(binaryNothing, path), 42);
  auto result = binaryfront::decodeFileOrFail(binaryInt, path);
  ASSERT_EQ(result.index(), 0u);
  EXPECT_EQ(std::get<0>(result), (binaryfront::FileFailure{0, std::string(msg::endOfInput)}));
}

TEST(FileCodec, BytesAfterTheValueAreNeverRead) {
  TempDir dir;
  const auto path = dir / "trailing.bin";
  Bytes bytes = count8(77);
  // The Int is the first 8 bytes of five full chunks, so the first read already holds the whole
  // value and the other four chunks should stay unread.
  bytes.resize(5 * defaultChunkSize, 0xCD);
  platform::testing::writeAll(path, bytes);
  EXPECT_EQ(binaryfront::decodeFile(binaryInt, path), 77);
  // decodeFile4 works on a file the caller opened, so the file's position can be examined after
  // the decode.
  platform::base::BinaryFile file(path, platform::base::FileMode::Read);
  auto result = binaryfront::decodeFile4(binaryInt, file);
  ASSERT_EQ(result.index(), 1u);
  EXPECT_EQ(std::get<1>(result), 77);
  Byte next = 0;
  ASSERT_EQ(file.readSome({&next, 1}), 1u);
  // Larger than what is left, so the count returned is limited by the file and not by this buffer.
  // Of five chunks, one went to the decoder and one byte to the read above.
  std::vector<Byte> rest(bytes.size());
  EXPECT_EQ(file.readFully(rest), bytes.size() - defaultChunkSize - 1) << "exactly one chunk was read";
}

TEST(FileCodec, TheFeedReadsAtMostADefaultChunkAtATime) {
  TempDir dir;
  const auto path = dir / "chunks.bin";
  platform::testing::writeAll(path, Bytes(2 * defaultChunkSize + 100, 1));
  platform::base::BinaryFile file(path, platform::base::FileMode::Read);
  binaryfront::FileSource source(file);
  std::vector<std::size_t> sizes;
  // The two full reads hand their buffer over with the chunk, and the next call allocates another.
  // The last 100 bytes are under half a chunk and are copied out. An empty chunk ends the loop.
  for (auto chunk = source.next(); !chunk.empty(); chunk = source.next()) sizes.push_back(chunk.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{defaultChunkSize, defaultChunkSize, 100}));
}

TEST(FileCodec, TheFeedOfARegularFileBoundsWhatIsToComeByItsSizeLessWhatWasRead) {
  TempDir dir;
  const auto path = dir / "sized.bin";
  const std::uint64_t size = 2 * defaultChunkSize + 100;
  platform::testing::writeAll(path, Bytes(size, 1));
  platform::base::BinaryFile file(path, platform::base::FileMode::Read);
  binaryfront::FileSource source(file);
  // Starts with the bound before any read, then gains one per chunk: four bounds for three chunks.
  // The last is 0 and not none, because the bound disappears only once more than the opening size
  // was read.
  std::vector<std::optional<std::uint64_t>> bounds{source.sizeBound()};
  for (auto chunk = source.next(); !chunk.empty(); chunk = source.next()) bounds.push_back(source.sizeBound());
  EXPECT_EQ(bounds, (std::vector<std::optional<std::uint64_t>>{size, size - defaultChunkSize, 100, 0}));
}

// The feed's bound before its first read and after it, when the size the system gave at opening
// does not tell what is to come. A file that shrinks keeps a bound that is still not exceeded.
TEST(FileCodec, TheFeedBoundsNothingWhereTheSizeAtOpeningDoesNotHoldTheBytes) {
  TempDir dir;
  const auto sized = dir / "sized.bin";
  const auto append = [&] {
    // The stream is local to the lambda, so its destructor writes the 50 bytes out before the
    // source reads.
    std::ofstream out(sized, std::ios::binary | std::ios::app);
    out << std::string(50, 'x');
  };
  const auto shrink = [&] { std::filesystem::resize_file(sized, 40); };
  using Bound = std::optional<std::uint64_t>;
  // After the first read, the grown file has given 150 bytes, more than the 100 known at opening,
  // so there is no bound. The shrunk file has given 40, which leaves 100 - 40 = 60 although
  // nothing more will come: an upper limit, not a forecast.
  const struct {
    const char* name;
    std::filesystem::path path;
    std::function<void()> change; // between opening and the first read
    Bound before, after;
  } rows[] = {
      {"a /proc file, which says 0 bytes", "/proc/self/status", [] {}, std::nullopt, std::nullopt},
      {"a file of 100 bytes grown to 150", sized, append, 100, std::nullopt},
      {"a file of 100 bytes shrunk to 40", sized, shrink, 100, 60},
  };
  for (const auto& row : rows) {
    // Restores the 100 bytes that an earlier row's change may have altered. It must come before
    // the source is built, since the constructor takes the size once.
    platform::testing::writeAll(sized, Bytes(100, 1));
    platform::base::BinaryFile file(row.path, platform::base::FileMode::Read);
    binaryfront::FileSource source(file);
    const Bound before = source.sizeBound();
    row.change();
    // This read moves the bound, so the first bound is saved above it and the second is taken
    // below it.
    EXPECT_FALSE(source.next().empty()) << row.name;
    EXPECT_EQ(before, row.before) << row.name;
    EXPECT_EQ(source.sizeBound(), row.after) << row.name;
  }
}

TEST(FileCodec, AMissingFileRaisesIOErrorFromEveryEntryPoint) {
  TempDir dir;
  const auto missing = dir / "missing.bin";
  EXPECT_THROW(binaryfront::decodeFile(binaryInt, missing), IOError);
  EXPECT_THROW(binaryfront::decodeFileOrFail(binaryInt, missing), IOError);
  EXPECT_THROW(binaryfront::decodeFile3(binaryInt, missing), IOError);
  EXPECT_THROW(binaryfront::decodeFile(binaryNothing, missing), IOError) << "opened even when get needs no bytes";
  // Opening for writing can create a file but not the folders above it.
  EXPECT_THROW(binaryfront::encodeFile(binaryInt, dir / "no" / "such" / "dir.bin", std::int64_t{1}), IOError);
  try {
    binaryfront::decodeFileOrFail(binaryInt, missing);
  } catch (const IOError& e) {
    EXPECT_EQ(e.kind(), platform::base::IOErrorKind::NoSuchThing);
  }
}

TEST(FileCodec, AFullDiskRaisesIOErrorNamingTheFile) {
  try {
    // On Linux this device opens normally and fails each write for lack of space, so the error
    // comes from writing and not from opening.
    binaryfront::encodeFile(binaryInt, "/dev/full", std::int64_t{1});
    ADD_FAILURE() << "encoding to a full device succeeded";
  } catch (const IOError& e) {
    EXPECT_EQ(e.kind(), platform::base::IOErrorKind::ResourceExhausted);
    EXPECT_EQ(e.fileName(), "/dev/full");
  }
}

TEST(FileCodec, APathWithANulIsRefusedByEveryEntryPointAndTouchesNoFile) {
  // `keep` holds a whole Int, so that a decoder that opened it would return a value.
  platform::base::testing::FolderWithAKeptFile folder(Bytes(100, 0x6B));
  for (const std::string& path : folder.pathsWithANul()) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"encodeFile", [&] { binaryfront::encodeFile(binaryInt, path, std::int64_t{1}); }},
        {"decodeFile", [&] { binaryfront::decodeFile(binaryInt, path); }},
        {"decodeFileOrFail", [&] { binaryfront::decodeFileOrFail(binaryInt, path); }},
        {"decodeFile3", [&] { binaryfront::decodeFile3(binaryInt, path); }},
    };
    for (const auto& [name, call] : calls) {
      platform::base::testing::expectRefusedForItsNul(path, call);
      // Checked after each call, so a failure names the entry point that touched the folder.
      EXPECT_TRUE(folder.untouched()) << name;
    }
  }
}

TEST(FileCodecDeathTest, EncodingToAPipeWithoutAReaderRaisesNamingItAndLeavesSignalsAsTheyWere) {
  platform::base::testing::expectEveryLeftPipeWriteRaises([](const std::string& path, std::size_t bytes) {
    // An Int takes 8 bytes, so bytes / 8 of them bring the encoding to about the size asked for.
    binaryfront::encodeFile(binaryInts, path, sampleInts(bytes / 8));
  });
}

// Writes three full chunks and a bit more, then raises.
struct Failing {};
void writeThenRaise(BufferWriter& w, const Failing&) {
  const Bytes run(3 * defaultChunkSize + 10, 0x5A);
  w.writeBytes(run);
  throw std::runtime_error("value raised while encoding");
}
// Only the direct writer is set, so encodeFile has to go through writeThenRaise.
inline constexpr Binary<Failing> binaryFailing{nullptr, nullptr, nullptr, &writeThenRaise, nullptr};

TEST(FileCodec, AnExceptionWhileEncodingLeavesTheFileClosedWithTheChunksWrittenBefore) {
  TempDir dir;
  const auto path = dir / "partial.bin";
  const std::size_t before = platform::testing::openDescriptors();
  EXPECT_THROW(binaryfront::encodeFile(binaryFailing, path, Failing{}), std::runtime_error);
  EXPECT_EQ(platform::testing::openDescriptors(), before);
  // The 10 bytes past the third chunk never filled one, so they were still held by the writer when
  // the exception came and are not in the file.
  EXPECT_EQ(platform::testing::readAll(path), Bytes(3 * defaultChunkSize, 0x5A));
}

} // namespace
