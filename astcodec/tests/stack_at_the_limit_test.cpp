// The stack that values at the nesting limit take, along the heaviest recursive paths of each
// family: decoding, encoding (put, then running its builder), copying, comparing and printing.
// Every figure stays below the bound of the build; the benchmark program reports the figures.
#include <gtest/gtest.h>

#include <cstddef>

#include "astcodec/tests/stack_paths.h"

namespace {

using astcodec::testing::Figures;
using astcodec::testing::Path;
using astcodec::testing::paths;

constexpr std::size_t KiB = 1024;

#if defined(__SANITIZE_ADDRESS__)
#define BINKIT_MEASURED_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BINKIT_MEASURED_ASAN 1
#endif
#endif

// The most stack any of these operations may take at the limit, per build: in a release build
// 640 KiB, well within a 1 MiB thread stack (what many thread pools give), in every build half of
// the default 8 MiB.
#if defined(BINKIT_MEASURED_ASAN)
constexpr std::size_t stackBound = 4096 * KiB;
#elif defined(NDEBUG)
constexpr std::size_t stackBound = 640 * KiB;
#else
constexpr std::size_t stackBound = 4096 * KiB;
#endif

TEST(StackAtTheLimit, EveryRecursivePathFitsTheBoundOfTheBuild) {
  for (const Path& path : paths()) {
    const Figures f = path.measure();
    EXPECT_LT(f.decode, stackBound) << path.name;
    EXPECT_LT(f.encode, stackBound) << path.name;
    EXPECT_LT(f.copy, stackBound) << path.name;
    EXPECT_LT(f.compare, stackBound) << path.name;
    EXPECT_LT(f.print, stackBound) << path.name;
  }
}

} // namespace
