// Decoding from a pipe whose writer sends a few bytes at a time: every read is short, and the
// byte strings decoded from those reads must not keep alive far more memory than their bytes.
#include "binaryfront/binaryfront.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/testing/heap_bytes.h"
#include "platform/testing/temp_files.h"
#include "platform/testing/wire_vectors.h"

namespace {

using platform::bytes::Byte;
using platform::bytes::ByteString;
using platform::testing::bytesOf;
using platform::testing::flat;
using platform::testing::heapBytesAddedSince;
using platform::testing::heapBytesInUse;
using Bytes = std::vector<Byte>;

// The FIFO at `path` opened for writing once a reader has opened it; -1 when none does within a
// few seconds (the reader failed before opening it).
int openWhenReaderComes(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return -1;
}

// Writes `bytes` into the FIFO at `path`, `step` bytes per write, each write only once the reader
// has taken everything before it: every read the reader makes returns exactly one write.
void feedInSteps(const std::filesystem::path& path, const Bytes& bytes, std::size_t step) {
  const int fd = openWhenReaderComes(path);
  if (fd < 0) return;
  const auto readerHasTakenAll = [fd] {
    pollfd state{fd, POLLOUT, 0};
    if (::poll(&state, 1, 0) == 1 && (state.revents & POLLERR) != 0) return true; // the reader left
    int unread = 0;
    return ::ioctl(fd, FIONREAD, &unread) != 0 || unread == 0;
  };
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    while (!readerHasTakenAll()) std::this_thread::sleep_for(std::chrono::microseconds(20));
    const std::size_t n = std::min(step, bytes.size() - at);
    if (::write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
  }
  ::close(fd);
}

TEST(PipeFeed, ByteStringsDecodedFromShortReadsHoldLittleMoreThanTheirBytes) {
  std::signal(SIGPIPE, SIG_IGN); // a reader that stops early must not end the writer's process
  platform::testing::TempDir dir;
  const auto path = dir / "fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // 2048 byte strings of 8 bytes: each read brings either a length or the bytes of one string.
  std::vector<ByteString> value;
  for (std::size_t i = 0; i < 2048; ++i) value.push_back(ByteString::fromString('s' + std::to_string(1000000 + i)));
  constexpr auto binaryStrings = platform::stream::binaryOf<std::vector<ByteString>>();
  const Bytes input = flat(binaryfront::encode(binaryStrings, value));

  const std::size_t before = heapBytesInUse();
  std::vector<ByteString> decoded;
  {
    const std::jthread writer([&] { feedInSteps(path, input, 8); });
    decoded = binaryfront::decodeFile(binaryStrings, path);
  }
  const std::size_t held = heapBytesAddedSince(before);

  EXPECT_EQ(decoded, value);
  // The decoded list itself takes 32 bytes an element, twice that while it grows; each string's
  // storage adds its 8 bytes and the storage's bookkeeping.
  EXPECT_LT(held, 16 * input.size()) << held << " bytes held for " << input.size() << " input bytes";
}

// A FIFO gives no size: its feed bounds nothing that is to come, before its first read or after
// any read, while its writer still has bytes to send.
TEST(PipeFeed, TheFeedOfAFifoBoundsNothingThatIsToCome) {
  std::signal(SIGPIPE, SIG_IGN);
  platform::testing::TempDir dir;
  const auto path = dir / "fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const Bytes input = bytesOf("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14");
  Bytes got;
  std::vector<std::size_t> reads;
  std::vector<std::optional<std::uint64_t>> bounds;
  {
    const std::jthread writer([&] { feedInSteps(path, input, 7); });
    platform::base::BinaryFile file(path, platform::base::FileMode::Read);
    binaryfront::FileSource source(file);
    bounds.push_back(source.sizeBound());
    for (auto chunk = source.next(); !chunk.empty(); chunk = source.next()) {
      got.insert(got.end(), chunk.data(), chunk.data() + chunk.size());
      reads.push_back(chunk.size());
      bounds.push_back(source.sizeBound());
    }
  }
  EXPECT_EQ(got, input);
  EXPECT_EQ(reads, (std::vector<std::size_t>{7, 7, 6})) << "one read for each write";
  EXPECT_EQ(bounds, std::vector<std::optional<std::uint64_t>>(4, std::nullopt));
}

// Values read from a FIFO fed 5 bytes a write, so that every integer spans two writes: the list is
// read whole, and a count its input does not hold fails where the input ends.
TEST(PipeFeed, ValuesSpanningSeveralWritesOfAFifoDecode) {
  std::signal(SIGPIPE, SIG_IGN);
  platform::testing::TempDir dir;
  const auto path = dir / "fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  constexpr auto binaryInts = platform::stream::binaryOf<std::vector<std::int64_t>>();
  using Result = binaryfront::FileDecodeResult<std::vector<std::int64_t>>;
  const struct {
    const char* name;
    Bytes input;
    Result expected;
  } rows[] = {
      {"three integers",
       bytesOf("00 00 00 00 00 00 00 03  00 00 00 00 00 00 00 01  FF FF FF FF FF FF FF FE  01 02 03 04 05 06 07 08"),
       Result(std::in_place_index<1>, std::vector<std::int64_t>{1, -2, 0x0102030405060708})},
      {"a count of 2^60 over one integer", bytesOf("10 00 00 00 00 00 00 00  00 00 00 00 00 00 00 07"),
       Result(std::in_place_index<0>,
              binaryfront::FileFailure{16, std::string(platform::stream::messages::endOfInput)})},
  };
  for (const auto& row : rows) {
    Result result;
    {
      const std::jthread writer([&] { feedInSteps(path, row.input, 5); });
      result = binaryfront::decodeFileOrFail(binaryInts, path);
    }
    EXPECT_EQ(result, row.expected) << row.name;
  }
}

} // namespace
