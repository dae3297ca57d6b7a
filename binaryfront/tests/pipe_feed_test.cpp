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
#include <thread>

#include <gtest/gtest.h>

#include "platform/testing/heap_bytes.h"
#include "platform/testing/temp_files.h"
#include "platform/testing/wire_vectors.h"

namespace {

using platform::bytes::Byte;
using platform::bytes::ByteString;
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
  for (std::size_t i = 0; i < 2048; ++i) value.push_back(ByteString::fromString("s" + std::to_string(1000000 + i)));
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

} // namespace
