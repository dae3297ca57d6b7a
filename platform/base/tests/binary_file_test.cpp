/*
 * Exercises BinaryFile against real files, devices and pipes of a Linux system. It covers the
 * error raised by a failing close, the kind reported for different paths, the refusal of paths
 * holding a NUL, and writes to a pipe whose reader has left. The last two hand a callback to
 * shared helpers, which choose the paths and signal states and check the resulting IOError.
 */
#include "platform/base/binary_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/tests/left_pipes.h"
#include "platform/base/tests/nul_paths.h"

namespace platform::base {
namespace {

namespace fs = std::filesystem;

// The descriptor of this process open on `path`, found through /proc/self/fd.
std::optional<int> descriptorOf(const fs::path& path) {
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // The error_code overload yields an empty path on failure, so an entry that cannot be read
    // simply fails to match instead of throwing.
    if (fs::read_symlink(entry.path(), error) == path) return std::stoi(entry.path().filename().string());
  }
  return std::nullopt;
}

TEST(BinaryFile, AFailedCloseRaisesNamingTheFile) {
  const fs::path path = fs::temp_directory_path() / ("binary_file_close_" + std::to_string(::getpid()));
  {
    BinaryFile file(path, FileMode::Write);
    file.writeAll(std::span<const std::uint8_t>());
    // Closing the descriptor behind the file's back makes its own close fail (EBADF), as a close
    // that reports lost data does.
    const auto fd = descriptorOf(path);
    // Stops the test here when no descriptor was found, since the next line dereferences it.
    ASSERT_TRUE(fd.has_value());
    ::close(*fd);
    try {
      file.close();
      ADD_FAILURE() << "close succeeded";
    } catch (const IOError& e) {
      EXPECT_EQ(e.fileName(), path.string());
      EXPECT_EQ(e.location(), "hClose");
    }
  } // the destructor after an explicit close does nothing
  fs::remove(path);
}

TEST(BinaryFile, KindsOfFiles) {
  EXPECT_EQ(BinaryFile("/dev/zero", FileMode::Read).kind(), FileKind::Device);
  EXPECT_EQ(BinaryFile("/proc/self/status", FileMode::Read).kind(), FileKind::Regular);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Both ends stay open until after this check: opening a pipe for reading waits for a writer, and
  // fds[1] is that writer.
  EXPECT_EQ(BinaryFile("/proc/self/fd/" + std::to_string(fds[0]), FileMode::Read).kind(), FileKind::Stream);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(BinaryFile, APathWithANulIsRefusedInEitherModeAndTouchesNoFile) {
  // The kept file has contents, so an open that truncated it would show up in untouched() even if
  // nothing were written.
  testing::FolderWithAKeptFile folder(std::vector<std::uint8_t>(100, 0x6B));
  const std::uint8_t one[] = {1};
  for (const std::string& path : folder.pathsWithANul())
    for (const FileMode mode : {FileMode::Read, FileMode::Write}) {
      testing::expectRefusedForItsNul(path, [&] {
        BinaryFile file(path, mode);
        // Runs only if the constructor let the path through. The byte then lands in whichever file
        // was opened, where untouched() can notice it.
        if (mode == FileMode::Write) file.writeAll(one);
        std::uint8_t got[1];
        if (mode == FileMode::Read) file.readFully(got);
      });
      EXPECT_TRUE(folder.untouched()) << (mode == FileMode::Write ? "Write" : "Read");
    }
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others, which suits tests that
// start child processes.
TEST(BinaryFileDeathTest, AWriteToAPipeWithoutAReaderRaisesNamingItAndLeavesSignalsAsTheyWere) {
  testing::expectEveryLeftPipeWriteRaises([](const std::string& path, std::size_t bytes) {
    BinaryFile file(path, FileMode::Write);
    // The helper passes four times the pipe's capacity as `bytes`, so the write cannot finish in
    // the pipe's buffer before the reader leaves.
    file.writeAll(std::vector<std::uint8_t>(bytes, 0x50));
  });
}

} // namespace
} // namespace platform::base
