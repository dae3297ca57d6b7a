// A string table read before anything else is interned, as a tool that loads its strings first
// does: its first entry is long enough for a block of the intern table's own, the next is short.
// Its own program, so that the process's intern table is still empty when the table is read.
#include "handlecodec/tests/support.h"

#include <string>

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::compiler::FastString;

TEST(FreshTableDictionary, ALongFirstEntryThenAShortOne) {
  ASSERT_EQ(platform::compiler::internedStringCount(), 0u) << "strings were interned before the table was read";
  // A count of 2, an entry of 20,000 bytes (its length in signed LEB128: A0 9C 01), then one of 1.
  Bytes input{0x02, 0xA0, 0x9C, 0x01};
  input.insert(input.end(), 20'000, 'x');
  input.insert(input.end(), {0x01, 'a'});
  BinHandle h = handleOver(input);
  const Dictionary d = getDictionary(h);
  EXPECT_EQ(h.cursor(), static_cast<Int>(input.size()));
  ASSERT_EQ(d.size(), 2);
  const std::string longEntry(20'000, 'x');
  EXPECT_EQ(d[0].view(), longEntry);
  EXPECT_EQ(d[1].view(), "a");
  // Short strings interned after it, and both entries found again.
  for (int i = 0; i < 3'000; ++i) {
    const std::string text = std::string("after-") + std::to_string(i);
    EXPECT_EQ(FastString(text).view(), text);
  }
  EXPECT_EQ(FastString(longEntry), d[0]);
  EXPECT_EQ(FastString("a"), d[1]);
  EXPECT_NE(d[0], d[1]);
}

} // namespace
} // namespace handlecodec
