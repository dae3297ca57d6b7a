#pragma once
// Data constructors, deriving clauses, foreign declarations and rule binders.

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/syntax/types.h"

namespace platform::syntax {

struct Con;

struct Con_0 {
  Name f0;
  std::vector<std::pair<Bang, Type>> f1;
  BINKIT_PRODUCT(Con_0, f0, f1)
};
struct Con_1 {
  Name f0;
  std::vector<std::tuple<Name, Bang, Type>> f1;
  BINKIT_PRODUCT(Con_1, f0, f1)
};
struct Con_2 {
  std::pair<Bang, Type> f0;
  Name f1;
  std::pair<Bang, Type> f2;
  BINKIT_PRODUCT(Con_2, f0, f1, f2)
};
// Con is still incomplete here, which Box allows because it holds a pointer. A default Con_3
// leaves f2 empty, so constructing one does not recurse.
struct Con_3 {
  std::vector<TyVarBndr<Specificity>> f0;
  std::vector<Type> f1;
  Box<Con> f2;
  BINKIT_PRODUCT(Con_3, f0, f1, f2)
};
struct Con_4 {
  std::vector<Name> f0;
  std::vector<std::pair<Bang, Type>> f1;
  Type f2;
  BINKIT_PRODUCT(Con_4, f0, f1, f2)
};
struct Con_5 {
  std::vector<Name> f0;
  std::vector<std::tuple<Name, Bang, Type>> f1;
  Type f2;
  BINKIT_PRODUCT(Con_5, f0, f1, f2)
};
struct Con {
  BINKIT_SUM(Con, Con_0, Con_1, Box<Con_2>, Con_3, Con_4, Con_5) // the rare infix constructor boxed
};

struct DerivStrategy;
struct DerivStrategy_0 {
  BINKIT_PRODUCT(DerivStrategy_0)
};
struct DerivStrategy_1 {
  BINKIT_PRODUCT(DerivStrategy_1)
};
struct DerivStrategy_2 {
  BINKIT_PRODUCT(DerivStrategy_2)
};
struct DerivStrategy_3 {
  Type f0;
  BINKIT_PRODUCT(DerivStrategy_3, f0)
};
struct DerivStrategy {
  BINKIT_SUM(DerivStrategy, DerivStrategy_0, DerivStrategy_1, DerivStrategy_2, DerivStrategy_3)
};

struct DerivClause {
  std::optional<DerivStrategy> f0;
  std::vector<Type> f1;
  BINKIT_PRODUCT(DerivClause, f0, f1)
};

struct Foreign;
// The braces value-initialize f0 and f1, so that a default Foreign_0 holds no indeterminate values
// should those types be scalars.
struct Foreign_0 {
  Callconv f0{};
  Safety f1{};
  String f2;
  Name f3;
  Type f4;
  BINKIT_PRODUCT(Foreign_0, f0, f1, f2, f3, f4)
};
struct Foreign_1 {
  Callconv f0{};
  String f1;
  Name f2;
  Type f3;
  BINKIT_PRODUCT(Foreign_1, f0, f1, f2, f3)
};
struct Foreign {
  BINKIT_SUM(Foreign, Foreign_0, Foreign_1)
};

struct RuleBndr;
struct RuleBndr_0 {
  Name f0;
  BINKIT_PRODUCT(RuleBndr_0, f0)
};
struct RuleBndr_1 {
  Name f0;
  Type f1;
  BINKIT_PRODUCT(RuleBndr_1, f0, f1)
};
struct RuleBndr {
  BINKIT_SUM(RuleBndr, RuleBndr_0, RuleBndr_1)
};

} // namespace platform::syntax
