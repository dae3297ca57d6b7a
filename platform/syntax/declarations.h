#pragma once
// Declarations, pragmas and pattern-synonym directions. The last part of the terms group (terms.h,
// which is what to include).

#include <optional>
#include <vector>

#include "platform/syntax/constructors.h"
#include "platform/syntax/expressions.h"

namespace platform::syntax {

struct Pragma;
struct Pragma_0 {
  Name f0;
  Inline f1{};
  RuleMatch f2{};
  Phases f3;
  BINKIT_PRODUCT(Pragma_0, f0, f1, f2, f3)
};
struct Pragma_1 {
  Name f0;
  BINKIT_PRODUCT(Pragma_1, f0)
};
struct Pragma_2 {
  Name f0;
  Type f1;
  std::optional<Inline> f2;
  Phases f3;
  BINKIT_PRODUCT(Pragma_2, f0, f1, f2, f3)
};
struct Pragma_3 {
  Type f0;
  BINKIT_PRODUCT(Pragma_3, f0)
};
struct Pragma_4 {
  String f0;
  std::optional<std::vector<TyVarBndr<Unit>>> f1;
  std::vector<RuleBndr> f2;
  Exp f3;
  Exp f4;
  Phases f5;
  BINKIT_PRODUCT(Pragma_4, f0, f1, f2, f3, f4, f5)
};
struct Pragma_5 {
  AnnTarget f0;
  Exp f1;
  BINKIT_PRODUCT(Pragma_5, f0, f1)
};
struct Pragma_6 {
  Int f0{};
  String f1;
  BINKIT_PRODUCT(Pragma_6, f0, f1)
};
struct Pragma_7 {
  std::vector<Name> f0;
  std::optional<Name> f1;
  BINKIT_PRODUCT(Pragma_7, f0, f1)
};
struct Pragma {
  BINKIT_SUM(Pragma, Pragma_0, Pragma_1, Pragma_2, Pragma_3, Box<Pragma_4>, Pragma_5, Pragma_6, Pragma_7)
};

struct PatSynDir;
struct Unidir {
  BINKIT_PRODUCT(Unidir)
};
struct ImplBidir {
  BINKIT_PRODUCT(ImplBidir)
};
struct ExplBidir {
  std::vector<Clause> f0;
  BINKIT_PRODUCT(ExplBidir, f0)
};
struct PatSynDir {
  BINKIT_SUM(PatSynDir, Unidir, ImplBidir, ExplBidir)
};

// Dec, like Pragma above, holds its large, rare constructors boxed (see constructorOf in
// syntax_reflection.h), so that a declaration costs what its common constructors do.
struct Dec;
struct Dec_0 {
  Name f0;
  std::vector<Clause> f1;
  BINKIT_PRODUCT(Dec_0, f0, f1)
};
// A vector of Dec may be declared while Dec is incomplete. Pat and Body are stored by value and
// must be complete already, which including expressions.h ensures.
struct Dec_1 {
  Pat f0;
  Body f1;
  std::vector<Dec> f2;
  BINKIT_PRODUCT(Dec_1, f0, f1, f2)
};
struct Dec_2 {
  std::vector<Type> f0;
  Name f1;
  std::vector<TyVarBndr<Unit>> f2;
  std::optional<Type> f3;
  std::vector<Con> f4;
  std::vector<DerivClause> f5;
  BINKIT_PRODUCT(Dec_2, f0, f1, f2, f3, f4, f5)
};
// Differs from Dec_2 in f4 alone: a Con by value instead of a vector, so exactly one is present
// even in a default Dec_3.
struct Dec_3 {
  std::vector<Type> f0;
  Name f1;
  std::vector<TyVarBndr<Unit>> f2;
  std::optional<Type> f3;
  Con f4;
  std::vector<DerivClause> f5;
  BINKIT_PRODUCT(Dec_3, f0, f1, f2, f3, f4, f5)
};
struct Dec_4 {
  Name f0;
  std::vector<TyVarBndr<Unit>> f1;
  std::optional<Type> f2;
  std::vector<Con> f3;
  BINKIT_PRODUCT(Dec_4, f0, f1, f2, f3)
};
struct Dec_5 {
  Name f0;
  std::vector<TyVarBndr<Unit>> f1;
  Type f2;
  BINKIT_PRODUCT(Dec_5, f0, f1, f2)
};
struct Dec_6 {
  std::vector<Type> f0;
  Name f1;
  std::vector<TyVarBndr<Unit>> f2;
  std::vector<FunDep> f3;
  std::vector<Dec> f4;
  BINKIT_PRODUCT(Dec_6, f0, f1, f2, f3, f4)
};
struct Dec_7 {
  std::optional<Overlap> f0;
  std::vector<Type> f1;
  Type f2;
  std::vector<Dec> f3;
  BINKIT_PRODUCT(Dec_7, f0, f1, f2, f3)
};
// Dec_9, Dec_22 and Dec_24 have this same layout of a Name and a Type, so the struct type carries
// a difference that the fields cannot show.
struct Dec_8 {
  Name f0;
  Type f1;
  BINKIT_PRODUCT(Dec_8, f0, f1)
};
struct Dec_9 {
  Name f0;
  Type f1;
  BINKIT_PRODUCT(Dec_9, f0, f1)
};
struct Dec_10 {
  Foreign f0;
  BINKIT_PRODUCT(Dec_10, f0)
};
struct Dec_11 {
  Fixity f0;
  Name f1;
  BINKIT_PRODUCT(Dec_11, f0, f1)
};
struct Dec_12 {
  std::vector<Type> f0;
  BINKIT_PRODUCT(Dec_12, f0)
};
struct Dec_13 {
  Pragma f0;
  BINKIT_PRODUCT(Dec_13, f0)
};
struct Dec_14 {
  Name f0;
  std::vector<TyVarBndr<Unit>> f1;
  std::optional<Type> f2;
  BINKIT_PRODUCT(Dec_14, f0, f1, f2)
};
// From f3 on the fields match Dec_2, but f1 and f2 do not: here the binder list sits in f1 and may
// be absent, and f2 is a Type. Code shared by field position would mix them up.
struct Dec_15 {
  std::vector<Type> f0;
  std::optional<std::vector<TyVarBndr<Unit>>> f1;
  Type f2;
  std::optional<Type> f3;
  std::vector<Con> f4;
  std::vector<DerivClause> f5;
  BINKIT_PRODUCT(Dec_15, f0, f1, f2, f3, f4, f5)
};
struct Dec_16 {
  std::vector<Type> f0;
  std::optional<std::vector<TyVarBndr<Unit>>> f1;
  Type f2;
  std::optional<Type> f3;
  Con f4;
  std::vector<DerivClause> f5;
  BINKIT_PRODUCT(Dec_16, f0, f1, f2, f3, f4, f5)
};
struct Dec_17 {
  TySynEqn f0;
  BINKIT_PRODUCT(Dec_17, f0)
};
struct Dec_18 {
  TypeFamilyHead f0;
  BINKIT_PRODUCT(Dec_18, f0)
};
struct Dec_19 {
  TypeFamilyHead f0;
  std::vector<TySynEqn> f1;
  BINKIT_PRODUCT(Dec_19, f0, f1)
};
struct Dec_20 {
  Name f0;
  std::vector<Role> f1;
  BINKIT_PRODUCT(Dec_20, f0, f1)
};
struct Dec_21 {
  std::optional<DerivStrategy> f0;
  std::vector<Type> f1;
  Type f2;
  BINKIT_PRODUCT(Dec_21, f0, f1, f2)
};
struct Dec_22 {
  Name f0;
  Type f1;
  BINKIT_PRODUCT(Dec_22, f0, f1)
};
struct Dec_23 {
  Name f0;
  PatSynArgs f1;
  PatSynDir f2;
  Pat f3;
  BINKIT_PRODUCT(Dec_23, f0, f1, f2, f3)
};
struct Dec_24 {
  Name f0;
  Type f1;
  BINKIT_PRODUCT(Dec_24, f0, f1)
};
struct Dec_25 {
  String f0;
  Exp f1;
  BINKIT_PRODUCT(Dec_25, f0, f1)
};
// A boxed entry such as Box<Dec_2> allocates once it is given a value; while empty it still reads
// as a default Dec_2, and ownsValue() tells the two states apart.
struct Dec {
  BINKIT_SUM(Dec, Dec_0, Dec_1, Box<Dec_2>, Box<Dec_3>, Box<Dec_4>, Dec_5, Dec_6, Dec_7, Dec_8, Dec_9, Box<Dec_10>,
             Dec_11, Dec_12, Box<Dec_13>, Dec_14, Box<Dec_15>, Box<Dec_16>, Box<Dec_17>, Box<Dec_18>, Box<Dec_19>,
             Dec_20, Box<Dec_21>, Dec_22, Box<Dec_23>, Dec_24, Dec_25)
};

} // namespace platform::syntax
