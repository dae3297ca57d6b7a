#pragma once
// Values nested along one recursive path, built by callers (no decoding involved).

#include <utility>

#include "platform/syntax/syntax.h"

namespace astcodec::testing {

// `levels` applications of `wrap`, the innermost to `leaf` (so `levels` - 1 wraps around it).
template <class T, class Wrap> T chain(int levels, T leaf, Wrap wrap) {
  for (int i = 1; i < levels; ++i) leaf = T(wrap(std::move(leaf)));
  return leaf;
}

// `levels` nested expressions: parentheses around parentheses around an empty string literal.
inline platform::syntax::Exp nested(int levels) {
  using namespace platform::syntax;
  return chain(levels, Exp(Exp_29{""}), [](Exp e) { return Exp_26{std::move(e)}; });
}

// A type representation `levels` deep: one argument per level.
inline platform::stream::TypeRep nestedTypeRep(int levels) {
  platform::stream::TypeRep rep{"p", "M", "T"};
  for (int i = 1; i < levels; ++i) {
    platform::stream::TypeRep outer{"p", "M", "F"};
    outer.arguments.push_back(std::move(rep));
    rep = std::move(outer);
  }
  return rep;
}

} // namespace astcodec::testing
