/*
 * Pins the variant index of the span and reason alternatives, and the text that spans print as.
 * The indices are compared with literal numbers, so reordering the alternatives fails here.
 */
#include "platform/compiler/src_span.h"

#include <gtest/gtest.h>

#include <sstream>

namespace platform::compiler {
namespace {

TEST(SrcSpan, ConstructorOrderIsTheVariantIndex) {
  EXPECT_EQ(UnhelpfulSpanReason(UnhelpfulNoLocationInfo{}).index(), 0u);
  EXPECT_EQ(UnhelpfulSpanReason(UnhelpfulWiredIn{}).index(), 1u);
  EXPECT_EQ(UnhelpfulSpanReason(UnhelpfulInteractive{}).index(), 2u);
  EXPECT_EQ(UnhelpfulSpanReason(UnhelpfulGenerated{}).index(), 3u);
  EXPECT_EQ(UnhelpfulSpanReason(UnhelpfulOther{FastString("why")}).index(), 4u);
  EXPECT_EQ(SrcSpan(RealSpan{}).index(), 0u);
  EXPECT_EQ(SrcSpan(UnhelpfulSpan{}).index(), 1u);
}

TEST(SrcSpan, PrintsReadably) {
  std::ostringstream out;
  // The numbers 1, 2, 3, 4 print as start line:column, then end line:column; the buffer span
  // follows the at sign.
  out << SrcSpan(RealSpan{RealSrcSpan{FastString("A.hs"), 1, 2, 3, 4}, BufSpan{5, 9}}) << " | "
      << L(SrcSpan(UnhelpfulSpan{UnhelpfulOther{FastString("generated code")}}), 7);
  EXPECT_EQ(out.str(), "A.hs:1:2-3:4 @5-9 | L generated code 7");
}

} // namespace
} // namespace platform::compiler
