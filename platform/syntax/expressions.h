/*
 * Defines Exp and the types that are mutually recursive with it. Exp comes first and reaches the
 * others through vectors or Box, which accept incomplete types; Stmt, Guard, Body, Match, Clause
 * and Range follow because they store an Exp or a Body by value. Dec stays incomplete until
 * declarations.h defines it. Copying a Box copies its node, so a copied expression does not share
 * boxed subtrees with its source.
 */
#pragma once
// Expressions and what they are built from: statements, guards, bodies, matches, clauses and
// ranges. The second part of the terms group (terms.h, which is what to include).

#include <optional>
#include <utility>
#include <vector>

#include "platform/syntax/patterns.h"

namespace platform::syntax {

struct Dec;
struct Match;
struct Clause;
struct Guard;
struct Stmt;
struct Range;

struct Exp;
struct Exp_0 {
  Name f0;
  BINKIT_PRODUCT(Exp_0, f0)
};
struct Exp_1 {
  Name f0;
  BINKIT_PRODUCT(Exp_1, f0)
};
struct Exp_2 {
  Lit f0;
  BINKIT_PRODUCT(Exp_2, f0)
};
struct Exp_3 {
  Box<Exp> f0;
  Box<Exp> f1;
  BINKIT_PRODUCT(Exp_3, f0, f1)
};
struct Exp_4 {
  Box<Exp> f0;
  Type f1;
  BINKIT_PRODUCT(Exp_4, f0, f1)
};
// f0 and f2 may be absent. The optional wraps a Box because std::optional stores its value inline
// and Exp is incomplete here. A present but empty Box is not an absent value: it reads as a
// default Exp, so test the optional rather than ownsValue().
struct Exp_5 {
  std::optional<Box<Exp>> f0;
  Box<Exp> f1;
  std::optional<Box<Exp>> f2;
  BINKIT_PRODUCT(Exp_5, f0, f1, f2)
};
struct Exp_6 {
  Box<Exp> f0;
  Box<Exp> f1;
  Box<Exp> f2;
  BINKIT_PRODUCT(Exp_6, f0, f1, f2)
};
struct Exp_7 {
  Box<Exp> f0;
  BINKIT_PRODUCT(Exp_7, f0)
};
struct Exp_8 {
  std::vector<Pat> f0;
  Box<Exp> f1;
  BINKIT_PRODUCT(Exp_8, f0, f1)
};
struct Exp_9 {
  std::vector<Match> f0;
  BINKIT_PRODUCT(Exp_9, f0)
};
struct Exp_10 {
  std::vector<Clause> f0;
  BINKIT_PRODUCT(Exp_10, f0)
};
// The optionals sit inside the vector so that a missing element keeps its position: an f0 of one
// Exp, nothing and another Exp has size 3, with index 1 absent.
struct Exp_11 {
  std::vector<std::optional<Exp>> f0;
  BINKIT_PRODUCT(Exp_11, f0)
};
struct Exp_12 {
  std::vector<std::optional<Exp>> f0;
  BINKIT_PRODUCT(Exp_12, f0)
};
// The braces value-initialize f1 and f2; a default Exp_13 would otherwise leave them indeterminate
// if Int is a built-in integer.
struct Exp_13 {
  Box<Exp> f0;
  Int f1{};
  Int f2{};
  BINKIT_PRODUCT(Exp_13, f0, f1, f2)
};
struct Exp_14 {
  Box<Exp> f0;
  Box<Exp> f1;
  Box<Exp> f2;
  BINKIT_PRODUCT(Exp_14, f0, f1, f2)
};
struct Exp_15 {
  std::vector<std::pair<Guard, Exp>> f0;
  BINKIT_PRODUCT(Exp_15, f0)
};
struct Exp_16 {
  std::vector<Dec> f0;
  Box<Exp> f1;
  BINKIT_PRODUCT(Exp_16, f0, f1)
};
struct Exp_17 {
  Box<Exp> f0;
  std::vector<Match> f1;
  BINKIT_PRODUCT(Exp_17, f0, f1)
};
struct Exp_18 {
  std::optional<ModName> f0;
  std::vector<Stmt> f1;
  BINKIT_PRODUCT(Exp_18, f0, f1)
};
struct Exp_19 {
  std::optional<ModName> f0;
  std::vector<Stmt> f1;
  BINKIT_PRODUCT(Exp_19, f0, f1)
};
struct Exp_20 {
  std::vector<Stmt> f0;
  BINKIT_PRODUCT(Exp_20, f0)
};
// Range is only declared at this point and later stores Exp by value, so the Box breaks the size
// cycle between the two.
struct Exp_21 {
  Box<Range> f0;
  BINKIT_PRODUCT(Exp_21, f0)
};
struct Exp_22 {
  std::vector<Exp> f0;
  BINKIT_PRODUCT(Exp_22, f0)
};
struct Exp_23 {
  Box<Exp> f0;
  Type f1;
  BINKIT_PRODUCT(Exp_23, f0, f1)
};
struct Exp_24 {
  Name f0;
  std::vector<std::pair<Name, Exp>> f1;
  BINKIT_PRODUCT(Exp_24, f0, f1)
};
struct Exp_25 {
  Box<Exp> f0;
  std::vector<std::pair<Name, Exp>> f1;
  BINKIT_PRODUCT(Exp_25, f0, f1)
};
struct Exp_26 {
  Box<Exp> f0;
  BINKIT_PRODUCT(Exp_26, f0)
};
struct Exp_27 {
  Name f0;
  BINKIT_PRODUCT(Exp_27, f0)
};
struct Exp_28 {
  String f0;
  BINKIT_PRODUCT(Exp_28, f0)
};
struct Exp_29 {
  String f0;
  BINKIT_PRODUCT(Exp_29, f0)
};
struct Exp_30 {
  Box<Exp> f0;
  String f1;
  BINKIT_PRODUCT(Exp_30, f0, f1)
};
struct Exp_31 {
  NonEmpty<String> f0;
  BINKIT_PRODUCT(Exp_31, f0)
};
struct Exp {
  BINKIT_SUM(Exp, Exp_0, Exp_1, Exp_2, Exp_3, Exp_4, Exp_5, Exp_6, Exp_7, Exp_8, Exp_9, Exp_10, Exp_11, Exp_12, Exp_13,
             Exp_14, Exp_15, Exp_16, Exp_17, Exp_18, Exp_19, Exp_20, Exp_21, Exp_22, Exp_23, Exp_24, Exp_25, Exp_26,
             Exp_27, Exp_28, Exp_29, Exp_30, Exp_31)
};

struct Stmt_0 {
  Pat f0;
  Exp f1;
  BINKIT_PRODUCT(Stmt_0, f0, f1)
};
struct Stmt_1 {
  std::vector<Dec> f0;
  BINKIT_PRODUCT(Stmt_1, f0)
};
struct Stmt_2 {
  Exp f0;
  BINKIT_PRODUCT(Stmt_2, f0)
};
// Keeps the grouping of its statements: two inner vectors, one of them empty, are not the same
// value as one. Stmt_4 holds a single flat list instead.
struct Stmt_3 {
  std::vector<std::vector<Stmt>> f0;
  BINKIT_PRODUCT(Stmt_3, f0)
};
struct Stmt_4 {
  std::vector<Stmt> f0;
  BINKIT_PRODUCT(Stmt_4, f0)
};
struct Stmt {
  BINKIT_SUM(Stmt, Stmt_0, Stmt_1, Stmt_2, Stmt_3, Stmt_4)
};

struct Guard_0 {
  Exp f0;
  BINKIT_PRODUCT(Guard_0, f0)
};
struct Guard_1 {
  std::vector<Stmt> f0;
  BINKIT_PRODUCT(Guard_1, f0)
};
struct Guard {
  BINKIT_SUM(Guard, Guard_0, Guard_1)
};

struct Body;
struct Body_0 {
  std::vector<std::pair<Guard, Exp>> f0;
  BINKIT_PRODUCT(Body_0, f0)
};
struct Body_1 {
  Exp f0;
  BINKIT_PRODUCT(Body_1, f0)
};
struct Body {
  BINKIT_SUM(Body, Body_0, Body_1)
};

struct Match {
  Pat f0;
  Body f1;
  std::vector<Dec> f2;
  BINKIT_PRODUCT(Match, f0, f1, f2)
};

// Differs from Match in f0: a vector of patterns, which may be empty, where Match has exactly one
// Pat.
struct Clause {
  std::vector<Pat> f0;
  Body f1;
  std::vector<Dec> f2;
  BINKIT_PRODUCT(Clause, f0, f1, f2)
};

struct Range_0 {
  Exp f0;
  BINKIT_PRODUCT(Range_0, f0)
};
// Has the same fields as Range_2, so only the struct type separates the two.
struct Range_1 {
  Exp f0;
  Exp f1;
  BINKIT_PRODUCT(Range_1, f0, f1)
};
struct Range_2 {
  Exp f0;
  Exp f1;
  BINKIT_PRODUCT(Range_2, f0, f1)
};
struct Range_3 {
  Exp f0;
  Exp f1;
  Exp f2;
  BINKIT_PRODUCT(Range_3, f0, f1, f2)
};
struct Range {
  BINKIT_SUM(Range, Range_0, Range_1, Range_2, Range_3)
};

} // namespace platform::syntax
