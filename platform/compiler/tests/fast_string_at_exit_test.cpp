// A FastString read by the destructor of a static object, after main has returned. The holder is
// constructed before the first string is interned, so it is destroyed after everything the
// program constructs later; its string must still read back. A mismatch ends the program with a
// failing status, since no test framework runs at that point.
#include "platform/compiler/fast_string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform::compiler {
namespace {

constexpr std::string_view keptText = "read after main returned, by a static destructor";

class ReadAtExit {
public:
  ~ReadAtExit() {
    if (!kept_) return;
    if (kept_->view() != keptText || kept_->size() != keptText.size() || FastString(std::string(keptText)) != *kept_) {
      std::fputs("a FastString read during static destruction did not hold its bytes\n", stderr);
      std::_Exit(EXIT_FAILURE);
    }
  }
  void keep(FastString s) { kept_ = s; }

private:
  std::optional<FastString> kept_;
};

ReadAtExit readAtExit;

TEST(FastStringAtExit, AStaticObjectReadsItsStringInItsDestructor) {
  const FastString s{std::string(keptText)};
  readAtExit.keep(s);
  EXPECT_EQ(s.view(), keptText);
}

} // namespace
} // namespace platform::compiler
