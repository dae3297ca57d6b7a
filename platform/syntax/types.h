/*
 * Holds the tree nodes for types as plain value structs, one per constructor, with sums that
 * gather the constructors as alternatives. Type is recursive, so its constructors are declared
 * while it is still incomplete and reach it through Box or std::vector; the later structs that
 * embed a Type hold it by value. The declaration order is therefore binding: binders, constructors
 * of Type, Type itself, then whatever embeds it.
 */
#pragma once
// Types and type-variable binders, and the type-level pieces built from them: family result
// signatures and heads, family equations, documentation locations.

#include <optional>
#include <vector>

#include "platform/syntax/box.h"
#include "platform/syntax/literals.h"
#include "platform/syntax/names.h"
#include "platform/syntax/small_types.h"

namespace platform::syntax {

struct Type;

// A type-variable binder over its flag (Unit or Specificity).
template <class Flag> struct TyVarBndr_0 {
  Name f0;
  // Value-initialised, so a default-constructed binder has a definite flag even when Flag is a
  // scalar or an enum.
  Flag f1{};
  BINKIT_PRODUCT(TyVarBndr_0, f0, f1)
};
template <class Flag> struct TyVarBndr_1 {
  Name f0;
  Flag f1{};
  Box<Type> f2;
  BINKIT_PRODUCT(TyVarBndr_1, f0, f1, f2)
};
// BINKIT_SUM_OUT_OF_LINE defines the members of an ordinary class by name, which does not suit a
// template, so this sum uses the inline form.
template <class Flag> struct TyVarBndr { BINKIT_SUM_INLINE(TyVarBndr, TyVarBndr_0<Flag>, TyVarBndr_1<Flag>) };
// The two binders of the tree, by one name each (as platform/syntax/families.h lists them).
using TyVarBndrSpecificity = TyVarBndr<Specificity>;
using TyVarBndrUnit = TyVarBndr<Unit>;

struct Type_0 {
  std::vector<TyVarBndr<Specificity>> f0;
  // std::vector may be named here with the incomplete Type, but Type must be complete before any
  // member of the vector is used.
  std::vector<Type> f1;
  Box<Type> f2;
  BINKIT_PRODUCT(Type_0, f0, f1, f2)
};
struct Type_1 {
  std::vector<TyVarBndr<Unit>> f0;
  Box<Type> f1;
  BINKIT_PRODUCT(Type_1, f0, f1)
};
struct Type_2 {
  Box<Type> f0;
  Box<Type> f1;
  BINKIT_PRODUCT(Type_2, f0, f1)
};
struct Type_3 {
  Box<Type> f0;
  Box<Type> f1;
  BINKIT_PRODUCT(Type_3, f0, f1)
};
struct Type_4 {
  Box<Type> f0;
  Box<Type> f1;
  BINKIT_PRODUCT(Type_4, f0, f1)
};
struct Type_5 {
  Name f0;
  BINKIT_PRODUCT(Type_5, f0)
};
struct Type_6 {
  Name f0;
  BINKIT_PRODUCT(Type_6, f0)
};
struct Type_7 {
  Name f0;
  BINKIT_PRODUCT(Type_7, f0)
};
struct Type_8 {
  Box<Type> f0;
  Name f1;
  Box<Type> f2;
  BINKIT_PRODUCT(Type_8, f0, f1, f2)
};
struct Type_9 {
  Box<Type> f0;
  Name f1;
  Box<Type> f2;
  BINKIT_PRODUCT(Type_9, f0, f1, f2)
};
struct Type_10 {
  Box<Type> f0;
  Name f1;
  Box<Type> f2;
  BINKIT_PRODUCT(Type_10, f0, f1, f2)
};
struct Type_11 {
  Box<Type> f0;
  Name f1;
  Box<Type> f2;
  BINKIT_PRODUCT(Type_11, f0, f1, f2)
};
struct Type_12 {
  Box<Type> f0;
  BINKIT_PRODUCT(Type_12, f0)
};
struct Type_13 {
  Int f0{};
  BINKIT_PRODUCT(Type_13, f0)
};
struct Type_14 {
  Int f0{};
  BINKIT_PRODUCT(Type_14, f0)
};
struct Type_15 {
  Int f0{};
  BINKIT_PRODUCT(Type_15, f0)
};
struct Type_16 {
  BINKIT_PRODUCT(Type_16)
};
struct Type_17 {
  BINKIT_PRODUCT(Type_17)
};
struct Type_18 {
  BINKIT_PRODUCT(Type_18)
};
struct Type_19 {
  BINKIT_PRODUCT(Type_19)
};
struct Type_20 {
  Int f0{};
  BINKIT_PRODUCT(Type_20, f0)
};
struct Type_21 {
  BINKIT_PRODUCT(Type_21)
};
struct Type_22 {
  BINKIT_PRODUCT(Type_22)
};
struct Type_23 {
  BINKIT_PRODUCT(Type_23)
};
struct Type_24 {
  BINKIT_PRODUCT(Type_24)
};
struct Type_25 {
  TyLit f0;
  BINKIT_PRODUCT(Type_25, f0)
};
struct Type_26 {
  BINKIT_PRODUCT(Type_26)
};
struct Type_27 {
  String f0;
  Box<Type> f1;
  BINKIT_PRODUCT(Type_27, f0, f1)
};
// An alternative's position in this list is its index in the variant, and callers use that number
// directly, as the tests do with 27 for Type_27. Inserting or reordering an entry shifts those
// numbers while the struct names stay put.
struct Type {
  BINKIT_SUM_DEFAULT(Type, 16, Type_0, Type_1, Type_2, Type_3, Type_4, Type_5, Type_6, Type_7, Type_8, Type_9, Type_10,
                     Type_11, Type_12, Type_13, Type_14, Type_15, Type_16, Type_17, Type_18, Type_19, Type_20, Type_21,
                     Type_22, Type_23, Type_24, Type_25, Type_26, Type_27)
};

struct FamilyResultSig;
struct NoSig {
  BINKIT_PRODUCT(NoSig)
};
struct KindSig {
  // Held without a Box: Type is complete by now and none of its constructors contains a KindSig,
  // so there is no cycle.
  Type f0;
  BINKIT_PRODUCT(KindSig, f0)
};
struct TyVarSig {
  TyVarBndr<Unit> f0;
  BINKIT_PRODUCT(TyVarSig, f0)
};
struct FamilyResultSig {
  BINKIT_SUM(FamilyResultSig, NoSig, KindSig, TyVarSig)
};

struct TypeFamilyHead {
  Name f0;
  std::vector<TyVarBndr<Unit>> f1;
  FamilyResultSig f2;
  std::optional<InjectivityAnn> f3;
  BINKIT_PRODUCT(TypeFamilyHead, f0, f1, f2, f3)
};

struct TySynEqn {
  // An absent list and an empty one are different values: std::nullopt compares unequal to an
  // optional holding an empty vector.
  std::optional<std::vector<TyVarBndr<Unit>>> f0;
  Type f1;
  Type f2;
  BINKIT_PRODUCT(TySynEqn, f0, f1, f2)
};

struct DocLoc;
struct DocLoc_0 {
  BINKIT_PRODUCT(DocLoc_0)
};
struct DocLoc_1 {
  Name f0;
  BINKIT_PRODUCT(DocLoc_1, f0)
};
struct DocLoc_2 {
  Name f0;
  Int f1{};
  BINKIT_PRODUCT(DocLoc_2, f0, f1)
};
struct DocLoc_3 {
  Type f0;
  BINKIT_PRODUCT(DocLoc_3, f0)
};
struct DocLoc {
  BINKIT_SUM(DocLoc, DocLoc_0, DocLoc_1, DocLoc_2, DocLoc_3)
};

} // namespace platform::syntax
