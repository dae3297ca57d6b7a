#pragma once
// Test helpers for writes to a pipe whose reader has gone, tried at every call that writes a file:
// such a write raises SIGPIPE, whose default action ends the process. Header-only, so that the
// tests of every library that writes files can use them.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/errors.h"

namespace platform::base::testing {

// Where a writer finds a pipe: a FIFO in the file system, or /dev/fd/N of a pipe's write end.
enum class PipeName { Fifo, DevFd };
// How SIGPIPE stands on the writing thread when the write is made.
enum class PipeSignal { Unblocked, Blocked, BlockedAndPending };

inline const char* describe(PipeName name) { return name == PipeName::Fifo ? "a FIFO" : "/dev/fd/N"; }
inline const char* describe(PipeSignal signal) {
  switch (signal) {
  case PipeSignal::Unblocked: return "SIGPIPE unblocked";
  case PipeSignal::Blocked: return "SIGPIPE blocked";
  case PipeSignal::BlockedAndPending: return "SIGPIPE blocked and pending";
  }
  return "";
}

// A pipe whose reader closes its end as soon as the first byte has come, so that a writer that
// opened it before and writes more than the pipe holds (`overfill()` bytes) meets EPIPE. The open
// cannot block: the reader is there until something is written.
class PipeWhoseReaderLeaves {
public:
  explicit PipeWhoseReaderLeaves(PipeName name) {
    if (name == PipeName::Fifo) {
      dir_ = std::filesystem::temp_directory_path() / ("binkit_pipe_" + std::to_string(::getpid()));
      std::filesystem::create_directories(dir_);
      path_ = (dir_ / "fifo").string();
      if (::mkfifo(path_.c_str(), 0600) != 0) std::perror("mkfifo");
      readEnd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } else {
      int ends[2];
      if (::pipe2(ends, O_CLOEXEC) != 0) std::perror("pipe2");
      readEnd_ = ends[0];
      writeEnd_ = ends[1];
      path_ = "/dev/fd/" + std::to_string(writeEnd_);
    }
    const int held = ::fcntl(readEnd_, F_GETPIPE_SZ);
    overfill_ = 4 * static_cast<std::size_t>(held > 0 ? held : 1 << 20);
    reader_ = std::thread([fd = readEnd_] {
      pollfd waiting{fd, POLLIN, 0};
      while (::poll(&waiting, 1, 10'000) < 0 && errno == EINTR) {
      }
      ::close(fd);
    });
  }
  ~PipeWhoseReaderLeaves() {
    reader_.join();
    if (writeEnd_ >= 0) ::close(writeEnd_);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  PipeWhoseReaderLeaves(const PipeWhoseReaderLeaves&) = delete;
  PipeWhoseReaderLeaves& operator=(const PipeWhoseReaderLeaves&) = delete;

  const std::string& path() const { return path_; }
  std::size_t overfill() const { return overfill_; }

private:
  std::filesystem::path dir_;
  std::string path_;
  int readEnd_ = -1;
  int writeEnd_ = -1;
  std::size_t overfill_ = 0;
  std::thread reader_;
};

// The signal state a write must leave as it found it: the thread's mask, SIGPIPE's action and
// whether a SIGPIPE is pending.
struct SignalState {
  std::vector<int> blocked;
  bool defaultAction = false;
  bool pending = false;

  static SignalState now() {
    SignalState state;
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    for (int s = 1; s < NSIG; ++s)
      if (sigismember(&mask, s) == 1) state.blocked.push_back(s);
    struct sigaction action {};
    sigaction(SIGPIPE, nullptr, &action);
    state.defaultAction = action.sa_handler == SIG_DFL;
    sigset_t pending;
    sigpending(&pending);
    state.pending = sigismember(&pending, SIGPIPE) == 1;
    return state;
  }
};

// For a death test's child: under SIGPIPE's default action and with `signal` set up on this
// thread, runs `write(path, bytes)` on a pipe whose reader leaves. Exits 0 when the write raised an
// IOError naming the pipe and left the signal state as it found it, 1 (saying why) otherwise; a
// SIGPIPE that reaches the process ends it by the signal.
[[noreturn]] inline void
exitAfterWritingToALeftPipe(PipeName name, PipeSignal signal,
                            const std::function<void(const std::string& path, std::size_t bytes)>& write) {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(signal == PipeSignal::Unblocked ? SIG_UNBLOCK : SIG_BLOCK, &pipeOnly, nullptr);
  if (signal == PipeSignal::BlockedAndPending) pthread_kill(pthread_self(), SIGPIPE);
  std::string failures;
  {
    PipeWhoseReaderLeaves pipe(name);
    const SignalState before = SignalState::now();
    try {
      write(pipe.path(), pipe.overfill());
      failures += "the write succeeded; ";
    } catch (const IOError& e) {
      if (e.fileName() != pipe.path())
        failures += "the IOError does not name the pipe: " + std::string(e.what()) + "; ";
    }
    const SignalState after = SignalState::now();
    if (after.blocked != before.blocked) failures += "the thread's signal mask changed; ";
    if (!after.defaultAction) failures += "SIGPIPE's action changed; ";
    if (after.pending != before.pending)
      failures += before.pending ? "the SIGPIPE pending before was taken; " : "a SIGPIPE was left pending; ";
  }
  if (!failures.empty()) std::fprintf(stderr, "%s: %s\n", describe(signal), failures.c_str());
  std::exit(failures.empty() ? 0 : 1);
}

// Every pipe and signal case, each in a child process of its own, so that a SIGPIPE ends the child
// and fails the case rather than ending the test program.
inline void
expectEveryLeftPipeWriteRaises(const std::function<void(const std::string& path, std::size_t bytes)>& write) {
  for (PipeName name : {PipeName::Fifo, PipeName::DevFd})
    for (PipeSignal signal : {PipeSignal::Unblocked, PipeSignal::Blocked, PipeSignal::BlockedAndPending})
      EXPECT_EXIT(exitAfterWritingToALeftPipe(name, signal, write), ::testing::ExitedWithCode(0), "")
          << describe(name) << ", " << describe(signal);
}

} // namespace platform::base::testing
