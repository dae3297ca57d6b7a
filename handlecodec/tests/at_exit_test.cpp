// Handles used while the program exits: by the destructor of a static object and by an exit
// handler, both set up before main first uses the library, so they run after everything the
// library set up on that first use would be destroyed. Each opens a handle, writes an integer,
// reads to the end of the input and makes a read state, and checks what it sees. A mismatch ends
// the program with a failing status, since no test framework runs at that point.
#include "handlecodec/handlecodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace handlecodec {
namespace {

using platform::compiler::FastString;

// What `write`, run under the hooks of the handle, raises: its panic's message, or a note that it
// raised none or something else.
template <class Write> std::string panicOf(Write write) {
  try {
    write();
  } catch (const platform::base::Panic& e) {
    return e.message();
  } catch (...) {
    return "another exception";
  }
  return "no panic";
}

// The first check that fails, or the empty string.
std::string useHandles() {
  BinHandle h = openBinMem(16);
  binaryInt.put_(h, 300);
  // 300 in signed LEB128: 0xAC, 0x02.
  if (h.cursor() != 2 || h.data()[0] != 0xAC || h.data()[1] != 0x02) return "300 was not written as AC 02";
  const FastString s("written at exit");
  if (const std::string p = panicOf([&] { binaryFastString.put_(h, s); }); p != "Binary.UserData: no put_fs")
    return "a new handle's put_fs stop raised: " + p;

  seekBin(h, 0);
  if (binaryInt.get(h) != 300) return "300 did not read back";
  try {
    for (int i = 0; i < 16; ++i) (void)getByte(h);
    return "reading past the capacity raised nothing";
  } catch (const platform::base::IOError& e) {
    if (e.kind() != platform::base::IOErrorKind::EndOfFile || e.location() != "binaryfront.getPrim" ||
        std::string(e.what()) != "binaryfront.getPrim: end of file" || e.fileName().has_value())
      return std::string("the end of input raised: ") + e.what();
  }
  if (h.cursor() != 16) return "the failed read moved the cursor";

  const FastString readBack("read back at exit");
  BinHandle r =
      setUserData(h, newReadState([](BinHandle&) -> platform::compiler::Name { throw std::logic_error("no names"); },
                                  [&](BinHandle&) { return readBack; }));
  seekBin(r, 0);
  if (binaryFastString.get(r) != readBack) return "the read state's get_fs hook was not called";
  if (const std::string p = panicOf([&] { binaryFastString.put_(r, s); }); p != "Binary.UserData: no put_fs")
    return "a read state's put_fs stop raised: " + p;
  return {};
}

void checkAtExit(const char* who) {
  std::string failure;
  try {
    failure = useHandles();
  } catch (const std::exception& e) {
    failure = std::string("an exception: ") + e.what();
  } catch (...) {
    failure = "an exception";
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "handles used %s: %s\n", who, failure.c_str());
    std::_Exit(EXIT_FAILURE);
  }
}

bool armed = false;

class UseAtExit {
public:
  ~UseAtExit() {
    if (armed) checkAtExit("by a static destructor");
  }
};

// Both are set up during static initialisation, before main runs.
UseAtExit useAtExit;
const int exitHandler = std::atexit([] {
  if (armed) checkAtExit("by an exit handler");
});

TEST(HandlesAtExit, AStaticDestructorAndAnExitHandlerUseHandlesAfterMain) {
  ASSERT_EQ(exitHandler, 0);
  EXPECT_EQ(useHandles(), "");
  armed = true;
}

} // namespace
} // namespace handlecodec
