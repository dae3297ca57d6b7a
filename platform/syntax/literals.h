/*
 * Wraps scalars in one struct per constructor and gathers them into two separate sums. Several
 * structs hold the same scalar type, so the constructor tells apart what the value alone cannot.
 * Order in each sum fixes the tags.
 */
#pragma once
// Literals of terms (Lit) and of types (TyLit).

#include <vector>

#include "platform/syntax/raw_bytes.h"
#include "platform/syntax/scalars.h"

namespace platform::syntax {

struct Lit_0 {
  Char f0 = 0;
  BINKIT_PRODUCT(Lit_0, f0)
};
struct Lit_1 {
  String f0;
  BINKIT_PRODUCT(Lit_1, f0)
};
struct Lit_2 {
  Integer f0;
  BINKIT_PRODUCT(Lit_2, f0)
};
struct Lit_3 {
  Rational f0;
  BINKIT_PRODUCT(Lit_3, f0)
};
// Lit_4{1} and Lit_2{1} are unequal: sumEquals compares indices 4 and 2 before any field.
struct Lit_4 {
  Integer f0;
  BINKIT_PRODUCT(Lit_4, f0)
};
struct Lit_5 {
  Integer f0;
  BINKIT_PRODUCT(Lit_5, f0)
};
struct Lit_6 {
  Rational f0;
  BINKIT_PRODUCT(Lit_6, f0)
};
struct Lit_7 {
  Rational f0;
  BINKIT_PRODUCT(Lit_7, f0)
};
struct Lit_8 {
  std::vector<Word8> f0;
  BINKIT_PRODUCT(Lit_8, f0)
};
struct Lit_9 {
  Bytes f0;
  BINKIT_PRODUCT(Lit_9, f0)
};
struct Lit_10 {
  Char f0 = 0;
  BINKIT_PRODUCT(Lit_10, f0)
};
struct Lit {
  BINKIT_SUM(Lit, Lit_0, Lit_1, Lit_2, Lit_3, Lit_4, Lit_5, Lit_6, Lit_7, Lit_8, Lit_9, Lit_10)
};

struct TyLit_0 {
  Integer f0;
  BINKIT_PRODUCT(TyLit_0, f0)
};
struct TyLit_1 {
  String f0;
  BINKIT_PRODUCT(TyLit_1, f0)
};
struct TyLit_2 {
  Char f0 = 0;
  BINKIT_PRODUCT(TyLit_2, f0)
};
struct TyLit {
  BINKIT_SUM(TyLit, TyLit_0, TyLit_1, TyLit_2)
};

} // namespace platform::syntax
