/*
 * Both ends of a fresh run live here, and they meet through the map of measurements, which static
 * initialisation fills again in the new process. The parent's side starts the program with a name
 * in its argument, collects the child's output through a pipe and parses it once the child has
 * exited cleanly. The child's side looks the name up, runs the measurement and prints one figure
 * per line; its exit code tells the parent whether to believe the output.
 */
#include "bench/fresh_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <malloc.h>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace bench {

namespace {

constexpr char kArgument[] = "--binkit_bench_fresh_measurement=";

// A function-local static: registration runs during static initialisation of other files.
std::map<std::string, std::function<Figures()>>& measurements() {
  static std::map<std::string, std::function<Figures()>> all;
  return all;
}

std::string selfPath() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) throw std::runtime_error("cannot find this program's file");
  return std::string(path, static_cast<std::size_t>(n));
}

std::string readAll(int fd) {
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

} // namespace

void addFreshMeasurement(std::string name, std::function<Figures()> measure) {
  // emplace keeps the first measurement if a name is registered twice.
  measurements().emplace(std::move(name), std::move(measure));
}

Figures measureInFreshProcess(const std::string& name) {
  // Both strings are built before the fork, leaving the child only system calls to make before the
  // exec.
  std::string program = selfPath();
  std::string argument = kArgument + name;
  char* const argv[] = {program.data(), argument.data(), nullptr};
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("no pipe for a fresh run");
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw std::runtime_error("no fork for a fresh run");
  }
  if (child == 0) {
    ::close(fds[0]);
    if (::dup2(fds[1], STDOUT_FILENO) >= 0) ::execv(argv[0], argv);
    ::_exit(127);
  }
  ::close(fds[1]);
  // Reading comes before waiting, since a child that filled the pipe would block and never exit.
  // The parent's write end is already closed, or the read would never reach the end.
  const std::string output = readAll(fds[0]);
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the fresh run of \"" + name + "\" failed (wait status " + std::to_string(status) + ")");
  Figures figures;
  std::istringstream in(output);
  for (double x; in >> x;) figures.push_back(x);
  // Extraction also stops at text that is no number; the stream is then not at its end, so "1.5
  // abc" is rejected rather than cut to one figure.
  if (figures.empty() || !in.eof()) throw std::runtime_error("the fresh run of \"" + name + "\" wrote no figures");
  return figures;
}

std::optional<int> runFreshMeasurement(int argc, char** argv) {
  // sizeof counts the terminating zero, hence the - 1 to compare just the prefix; what follows it
  // is the name.
  if (argc != 2 || std::strncmp(argv[1], kArgument, sizeof kArgument - 1) != 0) return std::nullopt;
  const auto found = measurements().find(argv[1] + sizeof kArgument - 1);
  if (found == measurements().end()) {
    std::cerr << "no measurement named \"" << argv[1] + sizeof kArgument - 1 << "\"\n";
    return 2;
  }
  try {
    const Figures figures = found->second();
    // Seventeen significant digits let the parent read back exactly the same double.
    for (const double x : figures) std::printf("%.17g\n", x);
    // Flushing here turns a failed write into a nonzero exit code that the parent notices.
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << found->first << ": " << e.what() << "\n";
    return 1;
  }
}

std::size_t freeHeapBytes() { return ::mallinfo2().fordblks; }

} // namespace bench
