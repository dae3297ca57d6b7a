// A value binding built from several constructors, encoded, decoded back and checked byte by byte:
//
//   greet = \n -> case n of { 0 -> "none"; _ -> replicate n '!' }
//
// Where the constructors are: each type is a struct in platform/syntax (Dec in declarations.h; Exp,
// Body, Match in expressions.h; Pat in patterns.h; Lit in literals.h; Name in names.h), and
// platform/syntax/families.h lists every type. A constructor the tree leaves unnamed is
// <Type>_<tag>, its tag being its index in the type's BINKIT_SUM(...) list, from 0
// (platform/syntax/syntax.h states the rule). Here: Dec_1 the value binding, Body_1 the plain
// body, Exp_8 the lambda, Exp_17 the case, Exp_3 the application, Exp_0 a variable, Exp_2 a
// literal; Pat_0 a literal, Pat_1 a variable, Pat_12 the wildcard; Lit_0 a character, Lit_1 a
// string, Lit_2 an integer. The codec writes a sum as its tag in one byte, then the fields in order.
#include <iostream>
#include <stdexcept>
#include <variant>
#include <vector>

#include "astcodec/astcodec.h"
#include "binaryfront/binaryfront.h"
#include "platform/syntax/syntax.h"

namespace {
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}
} // namespace

int main() {
  using namespace platform::syntax;
  const auto name = [](const char* s) { return Name{OccName{s}, NameFlavour{NameFlavour_0{}}}; };
  const auto var = [&](const char* s) { return Exp{Exp_0{name(s)}}; };

  const Match zero{Pat{Pat_0{Lit{Lit_2{0}}}}, Body{Body_1{Exp{Exp_2{Lit{Lit_1{"none"}}}}}}, {}};
  const Exp bang{Exp_2{Lit{Lit_0{U'!'}}}};
  const Match other{Pat{Pat_12{}}, Body{Body_1{Exp{Exp_3{Exp{Exp_3{var("replicate"), var("n")}}, bang}}}}, {}};
  const Exp lambda{Exp_8{{Pat{Pat_1{name("n")}}}, Exp{Exp_17{var("n"), {zero, other}}}}};
  const Dec greet{Dec_1{Pat{Pat_1{name("greet")}}, Body{Body_1{lambda}}, {}}};

  const auto encoded = binaryfront::encode(astcodec::binaryDec, greet);
  const auto bytes = encoded.toStrict();
  std::cout << "encoded " << bytes.size() << " bytes, the first 32: " << platform::bytes::toHex(bytes.take(32).span())
            << '\n';

  // Counts and string lengths take 8 bytes big-endian; a name is its string, then its flavour.
  const std::vector<platform::bytes::Byte> leading{
      0x01,                                                 // Dec_1, the value binding
      0x01, 0,    0,    0,   0,   0,    0, 0, 5,            // Pat_1, a variable pattern: "greet", 5 characters
      'g',  'r',  'e',  'e', 't', 0x00,                     // ... and NameFlavour_0, a plain name
      0x01,                                                 // Body_1, the plain body
      0x08, 0,    0,    0,   0,   0,    0, 0, 1,            // Exp_8, the lambda, over 1 pattern
      0x01, 0,    0,    0,   0,   0,    0, 0, 1, 'n', 0x00, // Pat_1: the variable n
      0x11,                                                 // Exp_17, the case (tag 17)
      0x00, 0,    0,    0,   0,   0,    0, 0, 1, 'n', 0x00, // Exp_0: the variable n, the scrutinee
      0,    0,    0,    0,   0,   0,    0, 2,               // 2 matches; a Match is a product, so no tag
      0x00, 0x02, 0x00, 0,   0,   0,    0,                  // Pat_0, Lit_2, then 0: form byte 00, 4 bytes
      0x01, 0x02, 0x01, 0,   0,   0,    0, 0, 0, 0,   4     // Body_1, Exp_2, Lit_1: the string "none"
  };
  // The rest ("none", the wildcard match, the empty lists of local declarations) brings it to 140.
  check(bytes.size() == 140, "the encoded size");
  check(std::vector(bytes.span().begin(), bytes.span().begin() + leading.size()) == leading, "the leading bytes");

  const auto result = binaryfront::decodeOrFail(astcodec::binaryDec, encoded);
  check(result.index() == 1, "decoding succeeds");
  const auto& decoded = std::get<1>(result);
  check(decoded.offset == 140 && decoded.value == greet, "decoded: every byte, an equal value");
  std::cout << "decoded: " << decoded.value << '\n';
  return 0;
}
