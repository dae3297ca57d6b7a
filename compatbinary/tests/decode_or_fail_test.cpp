// decodeOrFailIO turns exactly ErrorCall into a failure message; decodeFileOrFail' drops the offset.
#include "compatbinary/compatbinary.h"

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/base/tests/nul_paths.h"
#include "platform/testing/temp_files.h"
#include "platform/testing/wire_vectors.h"

namespace {

using namespace platform::testing;
using namespace platform::stream;
namespace msg = platform::stream::messages;
using platform::base::ErrorCall;
using platform::base::IOError;
using Bytes = std::vector<Byte>;

// An exception of another kind that carries an ErrorCall inside it.
struct Wrapper : std::exception {
  ErrorCall inner{"inside"};
  // Set to 17 before the throw, so a handler can tell that the whole object arrived and not a
  // fresh one with id 0.
  int id = 0;
  const char* what() const noexcept override { return "wrapper"; }
};

int throwsRuntimeError(Reader&) { throw std::runtime_error("arithmetic"); }
int throwsErrorCall(Reader&) { throw ErrorCall("raised by get", "here"); }
int throwsWrapper(Reader&) {
  Wrapper w;
  w.id = 17;
  throw w;
}
int throwsIOError(Reader&) { throw IOError(platform::base::IOErrorKind::HardwareFault, "get", "disk"); }
int throwsInt(Reader&) { throw 5; }
// Only the reading function is filled in and the other members are null, so such a record may be
// decoded with but not written with.
template <int (*Get)(Reader&)> constexpr Binary<int> recordOf() {
  return Binary<int>{nullptr, Get, nullptr, nullptr, nullptr};
}

// The count 2 takes just 'o' and 'k'; the byte 9 left after them does not make the decode fail.
TEST(DecodeOrFailIO, ValidInputGivesTheValue) {
  auto result = compatbinary::decodeOrFailIO(binaryString, chunked(concat(count8(2), {'o', 'k', 9}), {4}));
  ASSERT_EQ(result.index(), 1u);
  EXPECT_EQ(std::get<1>(result), "ok");
}

// Three bytes are too few for the integer. Plain decode runs first to capture its message; if it
// did not throw, decodeMessage would stay empty and the comparison with it would fail.
TEST(DecodeOrFailIO, ShortInputGivesDecodesMessageWithoutLocation) {
  const LazyByteString input = chunked({0, 0, 0}, {});
  std::string decodeMessage;
  try {
    binaryfront::decode(binaryInt, input);
  } catch (const ErrorCall& e) {
    decodeMessage = e.message();
  }
  auto result = compatbinary::decodeOrFailIO(binaryInt, input);
  ASSERT_EQ(result.index(), 0u);
  EXPECT_EQ(std::get<0>(result), decodeMessage);
  // The failure is placed at 0, where the integer starts, not at 3, where the input ends.
  EXPECT_EQ(std::get<0>(result), msg::runFailure(0, msg::endOfInput));
}

// The input is empty and never read, so the message is the one the get raised, without its
// location "here" and without an offset added.
TEST(DecodeOrFailIO, AnErrorCallRaisedByTheGetItselfBecomesAFailure) {
  static constexpr auto record = recordOf<&throwsErrorCall>();
  auto result = compatbinary::decodeOrFailIO(record, LazyByteString());
  ASSERT_EQ(result.index(), 0u);
  EXPECT_EQ(std::get<0>(result), "raised by get");
}

TEST(DecodeOrFailIO, EveryOtherExceptionPassesThroughUnchanged) {
  static constexpr auto wrapper = recordOf<&throwsWrapper>();
  try {
    compatbinary::decodeOrFailIO(wrapper, LazyByteString());
    FAIL() << "no exception";
  } catch (const Wrapper& w) {
    // A bare `throw;` keeps the Wrapper whole. Throwing the caught std::exception reference by
    // value would slice it, and this handler would no longer match.
    EXPECT_EQ(w.id, 17) << "the same exception object, not a copy of its base";
  }
  static constexpr auto io = recordOf<&throwsIOError>();
  EXPECT_THROW(compatbinary::decodeOrFailIO(io, LazyByteString()), IOError);
  static constexpr auto runtime = recordOf<&throwsRuntimeError>();
  EXPECT_THROW(compatbinary::decodeOrFailIO(runtime, LazyByteString()), std::runtime_error);
  // An int does not derive from std::exception, so it passes by decodeOrFailIO's handler without
  // reaching the type test.
  static constexpr auto plain = recordOf<&throwsInt>();
  EXPECT_THROW(compatbinary::decodeOrFailIO(plain, LazyByteString()), int);
}

// Holding an ErrorCall as a member does not count, and neither does a runtime_error with the same
// text "m": the type alone decides.
TEST(DecodeOrFailIO, TheKindTestIsExactType) {
  EXPECT_EQ(compatbinary::errorCallMessage(ErrorCall("m", "loc")), std::optional<std::string>("m"));
  EXPECT_EQ(compatbinary::errorCallMessage(Wrapper()), std::nullopt);
  EXPECT_EQ(compatbinary::errorCallMessage(std::runtime_error("m")), std::nullopt);
  EXPECT_EQ(compatbinary::errorCallMessage(IOError(platform::base::IOErrorKind::UserError, "l", "d")), std::nullopt);
}

TEST(DecodeFileOrFailPrime, DropsTheOffsetAndKeepsTheMessage) {
  platform::testing::TempDir dir;
  const auto cut = dir / "cut.bin";
  // The count promises three characters but two follow, so both file decoders must fail on the
  // same input and their messages can be compared.
  platform::testing::writeAll(cut, concat(count8(3), {'a', 'b'}));
  auto full = binaryfront::decodeFileOrFail(binaryString, cut);
  ASSERT_EQ(full.index(), 0u);
  auto result = compatbinary::decodeFileOrFailPrime(binaryString, cut);
  ASSERT_EQ(result.index(), 0u);
  EXPECT_EQ(std::get<0>(result), std::get<0>(full).message);

  const auto trailing = dir / "trailing.bin";
  // The count 1 covers only 'z'; the two bytes after it are ignored and the value is still
  // returned.
  platform::testing::writeAll(trailing, concat(count8(1), {'z', 'q', 'q'}));
  auto ok = compatbinary::decodeFileOrFailPrime(binaryString, trailing);
  ASSERT_EQ(ok.index(), 1u);
  EXPECT_EQ(std::get<1>(ok), "z");

  // A file that cannot be opened raises IOError instead of giving index 0, because
  // decodeFileOrFailPrime has no handler.
  EXPECT_THROW(compatbinary::decodeFileOrFailPrime(binaryString, dir / "missing.bin"), IOError);
}

TEST(DecodeFileOrFailPrime, APathWithANulIsRefusedAndTouchesNoFile) {
  // `keep` holds a whole string, so that a decoder that opened it would return a value.
  platform::base::testing::FolderWithAKeptFile folder(concat(count8(1), {'k'}));
  // A std::string keeps an embedded NUL, but a system call taking a C string stops there and would
  // open whatever the part before it names.
  for (const std::string& path : folder.pathsWithANul()) {
    platform::base::testing::expectRefusedForItsNul(path,
                                                    [&] { compatbinary::decodeFileOrFailPrime(binaryString, path); });
    EXPECT_TRUE(folder.untouched());
  }
}

} // namespace
