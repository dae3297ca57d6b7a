/*
 * Runs small functions through runWithMemoryLimit and checks the ChildOutcome: it must tell a
 * return, an exception with its text, exhausted memory and a signal apart, and addedBytes must
 * reflect memory the function used. Both tests skip where addressSpaceLimitsWork is false.
 */
#include "platform/testing/memory_limit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace platform::testing {
namespace {

using End = ChildOutcome::End;

// Makes the block count as used, so that an optimising compiler cannot drop its allocation.
void keep(const void* block) { asm volatile("" : : "r"(block) : "memory"); }

TEST(MemoryLimit, ReportsHowTheChildEnded) {
  if (!addressSpaceLimitsWork) GTEST_SKIP() << "address-space limits do not work under sanitizers";
  constexpr std::size_t mib = 1 << 20;
  EXPECT_EQ(runWithMemoryLimit(64 * mib, [] {}).end, End::Returned);
  const ChildOutcome threw = runWithMemoryLimit(64 * mib, [] { throw std::runtime_error("refused"); });
  EXPECT_EQ(threw.end, End::Threw);
  EXPECT_EQ(threw.what, "refused");
  // 512 MiB cannot fit under a 64 MiB limit, so the allocation fails, and this must not be
  // reported as Threw.
  EXPECT_EQ(runWithMemoryLimit(64 * mib, [] { keep(std::make_unique<char[]>(512 * mib).get()); }).end,
            End::OutOfMemory);
  EXPECT_EQ(runWithMemoryLimit(64 * mib, [] { std::raise(SIGABRT); }).signal, SIGABRT);
}

TEST(MemoryLimit, MeasuresThePeakTheFunctionAdded) {
  if (!addressSpaceLimitsWork) GTEST_SKIP() << "address-space limits do not work under sanitizers";
  constexpr std::size_t mib = 1 << 20;
  const ChildOutcome touched = runWithMemoryLimit(256 * mib, [] {
    auto block = std::make_unique<char[]>(32 * mib);
    std::memset(block.get(), 1, 32 * mib);
    keep(block.get());
  });
  EXPECT_EQ(touched.end, End::Returned);
  // The bounds bracket the 32 MiB block loosely, yet a figure that merely echoed the 256 MiB limit
  // would fail.
  EXPECT_GE(touched.addedBytes(), 31 * mib);
  EXPECT_LT(touched.addedBytes(), 64 * mib);
}

} // namespace
} // namespace platform::testing
