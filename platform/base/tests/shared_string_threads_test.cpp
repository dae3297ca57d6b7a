// Copies of one shared block made and dropped on several threads: the count is atomic.
#include "platform/base/shared_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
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

// Strings of one batch's runs, copied to several threads and dropped there after the batch is gone:
// each run's count of holders is atomic too.
TEST(SharedStringTest, StringsOfOneBatchMayBeDroppedOnSeveralThreads) {
  std::vector<SharedString> made;
  {
    SharedString::Batch batch;
    for (int i = 0; i < 2000; ++i) made.push_back(batch.make("name number " + std::to_string(i)));
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([copies = made] {
      for (std::size_t i = 0; i < copies.size(); ++i)
        if (copies[i].view() != "name number " + std::to_string(i)) std::abort();
    });
  }
  made.clear();
  for (auto& thread : threads) thread.join();
}

} // namespace
} // namespace platform::base
