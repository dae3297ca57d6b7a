// Interning from several threads at once.
#include "platform/compiler/fast_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform::compiler {
namespace {

TEST(FastString, ConcurrentInterningGivesOneKeyPerString) {
  constexpr int threads = 8, strings = 2000;
  // The outer vector has its full length before any worker starts, and worker t appends only to
  // keys[t], so the workers share nothing but the interning itself.
  std::vector<std::vector<std::int32_t>> keys(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < strings; ++i) keys[t].push_back(FastString("concurrent-" + std::to_string(i)).uniqueKey());
    });
  for (auto& w : workers) w.join();
  for (int t = 1; t < threads; ++t) EXPECT_EQ(keys[t], keys[0]);
  // Equal lists would also pass if all strings shared one key; 2000 distinct keys rule that out.
  EXPECT_EQ(std::set<std::int32_t>(keys[0].begin(), keys[0].end()).size(), static_cast<std::size_t>(strings));
}

} // namespace
} // namespace platform::compiler
