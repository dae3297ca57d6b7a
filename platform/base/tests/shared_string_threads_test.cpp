// Copies of one shared block made and dropped on several threads: the count is atomic.
#include "platform/base/shared_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace platform::base {
namespace {

TEST(SharedStringTest, CopiesMayBeDroppedOnSeveralThreads) {
  const SharedString origin("a block shared by every thread");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&origin] {
      for (int i = 0; i < 10000; ++i) {
        SharedString copy = origin;
        if (copy.size() != origin.size()) std::abort();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(origin.view(), "a block shared by every thread");
}

} // namespace
} // namespace platform::base
