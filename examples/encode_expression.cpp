// Builds a small syntax-tree value, encodes it, decodes it back and prints it.
//
// Constructors that the tree gives no name of their own are <Type>_<tag>, numbered from 0 in
// declaration order, with fields f0, f1, ... (the rule is written in platform/syntax/syntax.h):
// Exp_3 is the application, Exp_0 a variable, Exp_2 a literal, Lit_2 an integer literal.
#include <iostream>
#include <variant>

#include "astcodec/astcodec.h"
#include "binaryfront/binaryfront.h"
#include "platform/syntax/printing.h"

int main() {
  using namespace platform::syntax;

  // The application `f 42`.
  const Name f{OccName{"f"}, NameFlavour{NameFlavour_0{}}};
  const Exp call{Exp_3{Exp{Exp_0{f}}, Exp{Exp_2{Lit{Lit_2{42}}}}}};

  const auto bytes = binaryfront::encode(astcodec::binaryExp, call);
  std::cout << "encoded: " << platform::bytes::toHex(bytes.toStrict()) << '\n';

  const auto result = binaryfront::decodeOrFail(astcodec::binaryExp, bytes);
  if (const auto* failure = std::get_if<0>(&result)) {
    std::cerr << "decode failed at byte " << failure->offset << ": " << failure->message << '\n';
    return 1;
  }
  const auto& decoded = std::get<1>(result);
  std::cout << "decoded " << decoded.offset << " bytes: " << decoded.value << '\n';
  return decoded.value == call ? 0 : 1;
}
