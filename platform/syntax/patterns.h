/*
 * Defines a recursive sum whose constructors nest further patterns beside names, literals, types
 * and expressions. Pat and Exp are declared first because the constructors refer to them before
 * either is complete. Default construction and the out-of-line members are supplied elsewhere,
 * once the whole group is defined.
 */
#pragma once
// Patterns: the first part of the terms group (terms.h, which is what to include).

#include <utility>
#include <vector>

#include "platform/syntax/box.h"
#include "platform/syntax/literals.h"
#include "platform/syntax/names.h"
#include "platform/syntax/types.h"

namespace platform::syntax {

struct Exp;
struct Pat;

struct Pat_0 {
  Lit f0;
  BINKIT_PRODUCT(Pat_0, f0)
};
struct Pat_1 {
  Name f0;
  BINKIT_PRODUCT(Pat_1, f0)
};
struct Pat_2 {
  std::vector<Pat> f0;
  BINKIT_PRODUCT(Pat_2, f0)
};
struct Pat_3 {
  std::vector<Pat> f0;
  BINKIT_PRODUCT(Pat_3, f0)
};
// Pat is incomplete here and cannot contain itself by value, so a single child sits in a Box;
// std::vector, as in Pat_2, accepts an incomplete element type.
struct Pat_4 {
  Box<Pat> f0;
  Int f1{};
  Int f2{};
  BINKIT_PRODUCT(Pat_4, f0, f1, f2)
};
struct Pat_5 {
  Name f0;
  std::vector<Type> f1;
  std::vector<Pat> f2;
  BINKIT_PRODUCT(Pat_5, f0, f1, f2)
};
struct Pat_6 {
  Box<Pat> f0;
  Name f1;
  Box<Pat> f2;
  BINKIT_PRODUCT(Pat_6, f0, f1, f2)
};
struct Pat_7 {
  Box<Pat> f0;
  Name f1;
  Box<Pat> f2;
  BINKIT_PRODUCT(Pat_7, f0, f1, f2)
};
struct Pat_8 {
  Box<Pat> f0;
  BINKIT_PRODUCT(Pat_8, f0)
};
struct Pat_9 {
  Box<Pat> f0;
  BINKIT_PRODUCT(Pat_9, f0)
};
struct Pat_10 {
  Box<Pat> f0;
  BINKIT_PRODUCT(Pat_10, f0)
};
struct Pat_11 {
  Name f0;
  Box<Pat> f1;
  BINKIT_PRODUCT(Pat_11, f0, f1)
};
struct Pat_12 {
  BINKIT_PRODUCT(Pat_12)
};
struct Pat_13 {
  Name f0;
  std::vector<std::pair<Name, Pat>> f1;
  BINKIT_PRODUCT(Pat_13, f0, f1)
};
struct Pat_14 {
  std::vector<Pat> f0;
  BINKIT_PRODUCT(Pat_14, f0)
};
struct Pat_15 {
  Box<Pat> f0;
  Type f1;
  BINKIT_PRODUCT(Pat_15, f0, f1)
};
struct Pat_16 {
  Box<Exp> f0;
  Box<Pat> f1;
  BINKIT_PRODUCT(Pat_16, f0, f1)
};
// Index 0 is Pat_0, which holds no Pat, so a default Pat is finite.
struct Pat {
  BINKIT_SUM(Pat, Pat_0, Pat_1, Pat_2, Pat_3, Pat_4, Pat_5, Pat_6, Pat_7, Pat_8, Pat_9, Pat_10, Pat_11, Pat_12, Pat_13,
             Pat_14, Pat_15, Pat_16)
};

} // namespace platform::syntax
