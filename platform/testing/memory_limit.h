#pragma once
// Runs a function in a forked child whose address space is capped with setrlimit(RLIMIT_AS), and
// reports how the child ended and the most memory it held. A decoder that reserves far beyond
// what its input justifies ends with OutOfMemory there instead of taking the machine's memory.
//
// Sanitizer runtimes reserve terabytes of address space up front, so under AddressSanitizer,
// ThreadSanitizer or MemorySanitizer a cap cannot work: `addressSpaceLimitsWork` is false and a
// test should skip (GTEST_SKIP) instead of calling `runWithMemoryLimit`.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <new>
#include <ostream>
#include <string>

namespace platform::testing {

// Whether the program is built under AddressSanitizer, ThreadSanitizer or MemorySanitizer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool underSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool underSanitizer = true;
#else
inline constexpr bool underSanitizer = false;
#endif
#else
inline constexpr bool underSanitizer = false;
#endif

inline constexpr bool addressSpaceLimitsWork = !underSanitizer;

struct ChildOutcome {
  enum class End {
    Returned,    // the function returned
    Threw,       // it threw an exception other than std::bad_alloc
    OutOfMemory, // it threw std::bad_alloc
    Signal,      // the child died of a signal (a crash, or the kernel's refusal of memory)
    NotRun,      // fork or pipe failed
  };
  End end = End::NotRun;
  std::string what;           // the exception's what() when it threw
  int signal = 0;             // the signal when it died of one
  std::size_t baseBytes = 0;  // resident memory when the function began
  std::size_t peakBytes = 0;  // the most resident memory the child ever held
  std::size_t limitBytes = 0; // the address-space cap that was set

  // Peak memory the function added over what the child held when it began.
  std::size_t addedBytes() const noexcept { return peakBytes > baseBytes ? peakBytes - baseBytes : 0; }
};

inline const char* describe(ChildOutcome::End end) noexcept {
  switch (end) {
  case ChildOutcome::End::Returned: return "returned";
  case ChildOutcome::End::Threw: return "threw";
  case ChildOutcome::End::OutOfMemory: return "ran out of memory";
  case ChildOutcome::End::Signal: return "died of a signal";
  case ChildOutcome::End::NotRun: return "did not run";
  }
  return "?";
}

inline std::ostream& operator<<(std::ostream& out, ChildOutcome::End end) { return out << describe(end); }

inline std::ostream& operator<<(std::ostream& out, const ChildOutcome& o) {
  out << describe(o.end);
  if (!o.what.empty()) out << " (" << o.what << ")";
  if (o.end == ChildOutcome::End::Signal) out << " (signal " << o.signal << ")";
  return out << ", peak " << o.peakBytes / 1024 << " KiB, base " << o.baseBytes / 1024 << " KiB";
}

namespace memory_limit_detail {

// A field of /proc/self/status in bytes ("VmSize:", "VmRSS:", ...); 0 when absent.
inline std::size_t statusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == field) {
      std::size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

struct Report {
  int end;
  std::size_t baseBytes;
  std::size_t peakBytes;
  char what[512];
};

inline void writeAll(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd, at, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    at += put;
    size -= static_cast<std::size_t>(put);
  }
}

inline std::size_t readAll(int fd, void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, at + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

[[noreturn]] inline void runChild(int fd, std::size_t extraBytes, const std::function<void()>& body) {
  Report report{};
  const std::size_t mapped = statusBytes("VmSize:");
  const rlimit cap{mapped + extraBytes, mapped + extraBytes};
  ::setrlimit(RLIMIT_AS, &cap);
  report.baseBytes = statusBytes("VmRSS:");
  try {
    body();
    report.end = static_cast<int>(ChildOutcome::End::Returned);
  } catch (const std::bad_alloc&) {
    report.end = static_cast<int>(ChildOutcome::End::OutOfMemory);
  } catch (const std::exception& e) {
    report.end = static_cast<int>(ChildOutcome::End::Threw);
    std::snprintf(report.what, sizeof report.what, "%s", e.what());
  } catch (...) {
    report.end = static_cast<int>(ChildOutcome::End::Threw);
    std::snprintf(report.what, sizeof report.what, "an exception of unknown type");
  }
  report.peakBytes = statusBytes("VmHWM:");
  writeAll(fd, &report, sizeof report);
  ::_exit(0);
}

} // namespace memory_limit_detail

// Runs `body` in a forked child that may map at most `extraBytes` beyond what it has mapped when
// it starts. The parent waits for the child; nothing the child does reaches the parent.
inline ChildOutcome runWithMemoryLimit(std::size_t extraBytes, const std::function<void()>& body) {
  namespace d = memory_limit_detail;
  ChildOutcome outcome;
  int fds[2];
  if (::pipe(fds) != 0) return outcome;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return outcome;
  }
  if (child == 0) {
    ::close(fds[0]);
    d::runChild(fds[1], extraBytes, body);
  }
  ::close(fds[1]);
  d::Report report{};
  const bool reported = d::readAll(fds[0], &report, sizeof report) == sizeof report;
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  outcome.limitBytes = extraBytes;
  if (WIFSIGNALED(status)) {
    outcome.end = ChildOutcome::End::Signal;
    outcome.signal = WTERMSIG(status);
    return outcome;
  }
  if (!reported) return outcome;
  outcome.end = static_cast<ChildOutcome::End>(report.end);
  report.what[sizeof report.what - 1] = '\0';
  outcome.what = report.what;
  outcome.baseBytes = report.baseBytes;
  outcome.peakBytes = report.peakBytes;
  return outcome;
}

} // namespace platform::testing
