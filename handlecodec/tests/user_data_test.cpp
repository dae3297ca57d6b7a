/*
 * Checks that the hooks stored with a handle decide how names and interned strings are read and
 * written. The first two tests call the slots directly: an unfilled slot panics with its own name,
 * and a filled one runs the caller's function. The last test reaches the string slots through the
 * records' put_, put and get, and shows that the wrapper types around a FastString add nothing to
 * its bytes.
 */
#include "handlecodec/tests/support.h"

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::compiler::FastString;
using platform::compiler::Name;

TEST(UserData, NoUserDataStopsEveryHookWithItsName) {
  BinHandle h = openBinMem(4);
  const UserData& ud = getUserData(h);
  expectPanic("Binary.UserData: no get_name", [&] { ud.ud_get_name(h); });
  expectPanic("Binary.UserData: no get_fs", [&] { ud.ud_get_fs(h); });
  expectPanic("Binary.UserData: no put_nonbinding_name", [&] { ud.ud_put_nonbinding_name(h, Name()); });
  expectPanic("Binary.UserData: no put_binding_name", [&] { ud.ud_put_binding_name(h, Name()); });
  expectPanic("Binary.UserData: no put_fs", [&] { ud.ud_put_fs(h, FastString()); });
  // The stops throw without touching the handle, so the failed calls leave the cursor at 0.
  EXPECT_EQ(h.cursor(), 0);
}

TEST(UserData, ReadAndWriteStatesFillTheirSlotsAndStopTheOthers) {
  BinHandle h = openBinMem(4);
  // The hooks capture this log by reference, so it must outlive them; the final comparison checks
  // which function each slot ran.
  std::vector<std::string> calls;
  const UserData read = newReadState(
      [&](BinHandle&) {
        calls.push_back("r1");
        return Name(1);
      },
      [&](BinHandle&) {
        calls.push_back("r2");
        return FastString("x");
      });
  read.ud_get_name(h);
  read.ud_get_fs(h);
  expectPanic("Binary.UserData: no put_fs", [&] { read.ud_put_fs(h, FastString()); });
  expectPanic("Binary.UserData: no put_binding_name", [&] { read.ud_put_binding_name(h, Name()); });
  expectPanic("Binary.UserData: no put_nonbinding_name", [&] { read.ud_put_nonbinding_name(h, Name()); });

  const UserData write = newWriteState([&](BinHandle&, const Name&) { calls.push_back("w1"); },
                                       [&](BinHandle&, const Name&) { calls.push_back("w2"); },
                                       [&](BinHandle&, const FastString&) { calls.push_back("w3"); });
  // Both name hooks have the same type, so swapping them inside newWriteState would still compile;
  // the log would then hold w2 before w1.
  write.ud_put_nonbinding_name(h, Name());
  write.ud_put_binding_name(h, Name());
  write.ud_put_fs(h, FastString());
  expectPanic("Binary.UserData: no get_name", [&] { write.ud_get_name(h); });
  expectPanic("Binary.UserData: no get_fs", [&] { write.ud_get_fs(h); });
  EXPECT_EQ(calls, (std::vector<std::string>{"r1", "r2", "w1", "w2", "w3"}));

  // Hooks that would fail raise nothing until called.
  const UserData failing = newReadState(undef<GetNameHook>("a"), undef<GetFSHook>("b"));
  // The panic text comes from the string given to undef, here b, not from the slot it fills.
  expectPanic("Binary.UserData: no b", [&] { failing.ud_get_fs(h); });
}

TEST(InternedRecords, GoOnlyThroughTheStringHooks) {
  BinHandle plain = openBinMem(4);
  expectPanic("Binary.UserData: no put_fs", [&] { binaryFastString.put_(plain, FastString("s")); });
  EXPECT_EQ(plain.cursor(), 0);
  // The empty functions replace the stops for names, so calling one would throw
  // std::bad_function_call instead of a panic. The get_fs slot keeps its stop.
  BinHandle writeOnly = setUserData(plain, newWriteState({}, {}, [](BinHandle&, const FastString&) {}));
  expectPanic("Binary.UserData: no get_fs", [&] { binaryModuleName.get(writeOnly); });

  // A hook writing 3 bytes: put at cursor 10 returns 10 and leaves 13.
  BinHandle h =
      setUserData(openBinMem(16), newWriteState({}, {}, [](BinHandle& hh, const FastString&) { hh.writeBytes(3); }));
  h.writeBytes(10);
  EXPECT_EQ(binaryFastString.put(h, FastString("s")).offset, 10);
  EXPECT_EQ(h.cursor(), 13);
  BinHandle silent = setUserData(openBinMem(4), newWriteState({}, {}, [](BinHandle&, const FastString&) {}));
  // The result is the position before the hook ran, so a hook that writes nothing still gives 0.
  EXPECT_EQ(binaryLexicalFastString.put(silent, {FastString("s")}).offset, 0);

  // All four records make the same bytes and read back the hook's string.
  const FastString s("Data.List");
  const auto bytesOf = [&](auto record, auto value) { return encode(record, value, withInlineStrings(openBinMem(4))); };
  const Bytes expected = bytesOf(binaryFastString, s);
  // putFS puts the length first, and "Data.List" has 9 characters.
  EXPECT_EQ(expected.front(), 9);
  EXPECT_EQ(bytesOf(binaryNonDetFastString, platform::compiler::NonDetFastString{s}), expected);
  EXPECT_EQ(bytesOf(binaryLexicalFastString, platform::compiler::LexicalFastString{s}), expected);
  EXPECT_EQ(bytesOf(binaryModuleName, platform::compiler::ModuleName{s}), expected);
  BinHandle r = withInlineStrings(handleOver(expected));
  EXPECT_EQ(binaryModuleName.get(r).fs, s);
}

} // namespace
} // namespace handlecodec
