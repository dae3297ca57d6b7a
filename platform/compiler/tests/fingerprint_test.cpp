/*
 * Checks how fingerprints compare and print.
 */
#include "platform/compiler/fingerprint.h"

#include <gtest/gtest.h>

#include <sstream>

namespace platform::compiler {
namespace {

TEST(Fingerprint, OrdersByHighWordThenLowWord) {
  // The largest low word must not outweigh a smaller high word.
  EXPECT_LT((Fingerprint{1, 0xFFFFFFFFFFFFFFFF}), (Fingerprint{2, 0}));
  EXPECT_LT((Fingerprint{2, 1}), (Fingerprint{2, 3}));
  EXPECT_EQ((Fingerprint{5, 6}), (Fingerprint{5, 6}));
  EXPECT_NE((Fingerprint{5, 6}), (Fingerprint{6, 5}));
}

TEST(Fingerprint, PrintsBothWordsAsHexHighFirst) {
  std::ostringstream out;
  // The low word 0x2a needs its leading zeros, or words of different lengths would run together
  // ambiguously.
  out << Fingerprint{0x0123456789abcdef, 0x2a};
  EXPECT_EQ(out.str(), "0123456789abcdef000000000000002a");
}

} // namespace
} // namespace platform::compiler
