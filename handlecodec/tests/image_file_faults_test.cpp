// Image files at paths that cannot be what they seem (a path with a NUL byte) and saved to a pipe
// whose reader has gone.
#include "handlecodec/image_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "handlecodec/tests/support.h"
#include "platform/base/tests/left_pipes.h"
#include "platform/base/tests/nul_paths.h"

namespace {

using namespace handlecodec;
using namespace handlecodec::testing;

TEST(ImageFileFaults, APathWithANulIsRefusedByEveryEntryPointAndTouchesNoFile) {
  platform::base::testing::FolderWithAKeptFile folder(Bytes(100, 0x6B));
  BinHandle h = openBinMem(8);
  // writeBinMem saves what lies before the cursor, so this put gives the save one byte to write.
  putByte(h, 1);
  for (const std::string& path : folder.pathsWithANul()) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"writeBinMem", [&] { writeBinMem(h, path); }},
        {"readBinMem", [&] { readBinMem(path); }},
        {"readBinMemN", [&] { readBinMemN(4, path); }},
    };
    for (const auto& [name, call] : calls) {
      platform::base::testing::expectRefusedForItsNul(path, call);
      // Looked at after each call, not once at the end, so that a stray file is blamed on the
      // entry point that made it.
      EXPECT_TRUE(folder.untouched()) << name;
    }
  }
}

TEST(ImageFileFaultsDeathTest, ASaveToAPipeWithoutAReaderRaisesNamingItAndLeavesSignalsAsTheyWere) {
  platform::base::testing::expectEveryLeftPipeWriteRaises([](const std::string& path, std::size_t bytes) {
    BinHandle h = openBinMem(static_cast<Int>(bytes));
    // The seek alone sets the length of the save: a fresh handle's cursor is at 0, where there
    // would be nothing to write. Capacity equals the count, so the cursor lands exactly at the
    // end.
    seekBin(h, static_cast<Int>(bytes));
    writeBinMem(h, path);
  });
}

} // namespace
