// Values written while the program exits, by the destructor of a static object set up before main
// first writes them: the builder of a field-less sum's constructor (a copy of one made once) and
// an expression holding an empty box (read as a default expression). Both must still write their
// bytes. A mismatch ends the program with a failing status, since no test framework runs then.
#include "astcodec/astcodec.h"
#include "binaryfront/encode_decode.h"
#include "platform/bytes/chunked_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace astcodec {
namespace {

using namespace platform::syntax;
using platform::bytes::Byte;
using platform::bytes::ByteString;

ByteString bytes(std::vector<Byte> v) { return ByteString(std::span<const Byte>(v)); }

// The constructor's tag alone.
const std::vector<Byte> inferredSpec{0x01};
// Constructor 7's tag, then the default expression: constructor 0's tag, then a name of no
// characters (the 8-byte count 0) with flavour 0.
const std::vector<Byte> emptyBoxExp{0x07, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};

// The first check that fails, or nullptr.
const char* writeValues() {
  if (platform::bytes::toLazyByteString(binarySpecificity.put(Specificity::InferredSpec)).toStrict() !=
      bytes(inferredSpec))
    return "the builder of a field-less sum's constructor did not write its tag";
  const Exp emptyBox{Exp_7{Box<Exp>{}}};
  if (binaryfront::encode(binaryExp, emptyBox).toStrict() != bytes(emptyBoxExp))
    return "an expression with an empty box did not write a default expression";
  const Box<Exp> empty;
  if (empty.get() != Exp{}) return "an empty box did not read as a default expression";
  return nullptr;
}

bool armed = false;

class WriteAtExit {
public:
  ~WriteAtExit() {
    if (!armed) return;
    if (const char* failure = writeValues()) {
      std::fprintf(stderr, "values written by a static destructor: %s\n", failure);
      std::_Exit(EXIT_FAILURE);
    }
  }
};

WriteAtExit writeAtExit;

TEST(ValuesAtExit, AStaticDestructorWritesValuesAfterMain) {
  EXPECT_EQ(writeValues(), nullptr);
  armed = true;
}

} // namespace
} // namespace astcodec
