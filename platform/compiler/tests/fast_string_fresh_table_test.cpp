// Interning from an empty table: long strings (each stored in a block of its own) and short ones
// (packed into shared blocks) in every order. The table is process-wide and never emptied, so
// each case runs in a child forked from this program, which interns nothing itself; the child
// checks that nothing was interned before it, reports the first mismatch through a pipe and ends
// with its status.
#include "platform/compiler/fast_string.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace platform::compiler {
namespace {

// The longest string that still goes into a shared block, with its entry's header.
constexpr std::size_t longestShort = 16'360;

// What went wrong in a child that runs `check` on a table with nothing interned, or "" when
// nothing did.
std::string inFreshProcess(const std::function<std::string()>& check) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(fds[0]);
    std::string problem;
    try {
      problem = internedStringCount() != 0 ? "strings were interned before the case" : check();
    } catch (const std::exception& e) {
      problem = std::string("threw: ") + e.what();
    }
    for (std::size_t done = 0; done < problem.size();) {
      const ssize_t n = ::write(fds[1], problem.data() + done, problem.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(problem.empty() ? 0 : 1);
  }
  ::close(fds[1]);
  std::string problem;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    problem.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return std::string("the child was killed by signal ") + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return problem.empty() ? std::string("the child ended with status ") + std::to_string(status) : problem;
  return problem;
}

// Interns every text in order, then reads each back: its bytes, and the same entry when interned
// again. Distinct texts must get distinct keys.
std::string internAndReadBack(const std::vector<std::string>& texts) {
  std::vector<FastString> interned;
  for (const auto& text : texts) interned.emplace_back(text);
  std::set<std::int32_t> keys;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string at =
        std::string("string ") + std::to_string(i) + " of " + std::to_string(texts[i].size()) + " bytes";
    if (interned[i].view() != texts[i]) return at + " reads back other bytes";
    if (FastString(texts[i]) != interned[i]) return at + " interned again is another entry";
    keys.insert(interned[i].uniqueKey());
  }
  if (keys.size() != std::set<std::string>(texts.begin(), texts.end()).size()) return "keys shared by distinct strings";
  return "";
}

TEST(FastStringFreshTable, ALongFirstStringThenShortOnes) {
  // 16,360 bytes is the longest short string; the others are long. Enough short ones follow to
  // fill several blocks.
  for (const std::size_t first : {longestShort, longestShort + 1, std::size_t{20'000}, std::size_t{200'000}}) {
    std::vector<std::string> texts{std::string(first, 'x')};
    for (int i = 0; i < 5'000; ++i) texts.push_back(std::string("short-") + std::to_string(i));
    texts.push_back(std::string(first, 'x'));
    EXPECT_EQ(inFreshProcess([&] { return internAndReadBack(texts); }), "") << "first string of " << first << " bytes";
  }
}

TEST(FastStringFreshTable, LongAndShortStringsInEveryOrderOfFour) {
  // Position k holds a long string when bit k of the order is set, a short one otherwise; each
  // position has a length and bytes of its own. Short ones include the empty string and the
  // longest short size.
  const std::size_t longSizes[] = {longestShort + 1, 20'000, 70'000, 16'400};
  const std::size_t shortSizes[] = {1, longestShort, 0, longestShort};
  for (unsigned order = 0; order < 16; ++order) {
    std::vector<std::string> texts;
    std::string shape;
    for (unsigned k = 0; k < 4; ++k) {
      const bool isLong = (order >> k & 1) != 0;
      texts.emplace_back(isLong ? longSizes[k] : shortSizes[k], static_cast<char>((isLong ? 'A' : 'a') + k));
      shape += isLong ? 'L' : 'S';
    }
    // Then short strings after them, and the four read back again at the end.
    std::vector<std::string> then = texts;
    for (int i = 0; i < 3'000; ++i) then.push_back(std::string("after-") + std::to_string(i));
    then.insert(then.end(), texts.begin(), texts.end());
    EXPECT_EQ(inFreshProcess([&] { return internAndReadBack(then); }), "") << shape;
  }
}

} // namespace
} // namespace platform::compiler
