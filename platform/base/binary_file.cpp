#include "platform/base/binary_file.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/errors.h"

namespace platform::base {

namespace {

// SIGPIPE blocked on the calling thread while this lives, so that a write to a pipe or socket
// whose reader has gone fails with EPIPE rather than ending the process. Only this thread's mask
// changes, and it is put back as it was: the process's signal actions and other threads are left
// alone. The signal is raised on the writing thread itself, so blocking it here is enough.
class PipeSignalHeld {
public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old);
    wasBlocked_ = sigismember(&old, SIGPIPE) == 1;
    // Only a thread that blocked SIGPIPE already can hold one pending; such a one is its own.
    if (wasBlocked_) {
      sigset_t pending;
      pendingBefore_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }
  }
  ~PipeSignalHeld() {
    if (!wasBlocked_) pthread_sigmask(SIG_UNBLOCK, &pipe_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

  // After a write failed with EPIPE or took fewer bytes than asked: takes the SIGPIPE it may have
  // raised, without waiting, unless one was pending before (which stays pending, as the thread
  // left it).
  void takeRaised() const {
    if (pendingBefore_) return;
    const timespec noWait{};
    while (sigtimedwait(&pipe_, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }

private:
  sigset_t pipe_;
  bool wasBlocked_ = false;
  bool pendingBefore_ = false;
};

} // namespace

BinaryFile::BinaryFile(const std::filesystem::path& path, FileMode mode) : name_(path.string()) {
  // The system would take the name to end at a NUL byte and open another file, the one its prefix
  // names (in Write mode truncating it), so such a path is refused before anything is opened.
  if (name_.find('\0') != std::string::npos)
    throw IOError(IOErrorKind::InvalidArgument, "openBinaryFile", "the path holds a NUL byte", name_);
  const int flags = mode == FileMode::Read ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
  do {
    fd_ = ::open(name_.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw IOError::fromErrno(errno, "openBinaryFile", name_);
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw IOError(IOErrorKind::InappropriateType, "openBinaryFile", "is a directory", name_);
  }
}

BinaryFile::~BinaryFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t BinaryFile::readSome(std::span<std::uint8_t> buffer) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw IOError::fromErrno(errno, "hGetSome", name_);
  }
}

std::size_t BinaryFile::readFully(std::span<std::uint8_t> buffer) {
  std::size_t total = 0;
  while (total < buffer.size()) {
    const std::size_t got = readSome(buffer.subspan(total));
    if (got == 0) break;
    total += got;
  }
  return total;
}

void BinaryFile::writeAll(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  const PipeSignalHeld held;
  // A pipe whose reader leaves during a write raises SIGPIPE and still reports the bytes it took;
  // should a new reader come before the next write, no EPIPE follows to tell it.
  bool shortWrite = false;
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      if (error == EPIPE) held.takeRaised();
      throw IOError::fromErrno(error, "hPutBuf", name_);
    }
    shortWrite = shortWrite || static_cast<std::size_t>(put) < bytes.size();
    bytes = bytes.subspan(static_cast<std::size_t>(put));
  }
  if (shortWrite) held.takeRaised();
}

void BinaryFile::close() {
  const int fd = fd_;
  fd_ = -1;
  // Not retried on EINTR: the descriptor is released either way.
  if (fd >= 0 && ::close(fd) != 0) throw IOError::fromErrno(errno, "hClose", name_);
}

FileKind BinaryFile::kind() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw IOError::fromErrno(errno, "hFileSize", name_);
  if (S_ISREG(info.st_mode)) return FileKind::Regular;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return FileKind::Stream;
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FileKind::Device;
  return FileKind::Other;
}

std::int64_t BinaryFile::size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw IOError::fromErrno(errno, "hFileSize", name_);
  return static_cast<std::int64_t>(info.st_size);
}

} // namespace platform::base
