/*
 * Defines plain value types that share one pattern: enumerations, products of names and numbers,
 * and sums over such products. Enumerations come first because Fixity and Bang hold them by value.
 * Name and Module come complete from names.h, and the reflection macros give every type its
 * fields, name, equality and printed form.
 */
#pragma once
// The small types of the syntax tree: enumerations, fixities, strictness annotations, phases,
// annotation targets and lookups, pattern-synonym arguments, dependencies and source locations.

#include <utility>
#include <vector>

#include "platform/syntax/names.h"

namespace platform::syntax {

// Values follow list order from 0, and the printed names are cut from the same list, so reordering
// changes both the number behind each enumerator and what a default {} selects.
BINKIT_ENUM(Callconv, CCall, StdCall, CApi, Prim, JavaScript)
BINKIT_ENUM(Safety, Unsafe, Safe, Interruptible)
BINKIT_ENUM(Inline, NoInline, Inline, Inlinable)
BINKIT_ENUM(RuleMatch, ConLike, FunLike)
BINKIT_ENUM(Overlap, Overlap_0, Overlap_1, Overlap_2, Overlap_3)
BINKIT_ENUM(Role, Role_0, Role_1, Role_2, Role_3)
BINKIT_ENUM(Specificity, SpecifiedSpec, InferredSpec)
BINKIT_ENUM(FixityDirection, FixityDirection_0, FixityDirection_1, FixityDirection_2)
BINKIT_ENUM(SourceUnpackedness, NoSourceUnpackedness, SourceNoUnpack, SourceUnpack)
BINKIT_ENUM(SourceStrictness, SourceStrictness_0, SourceStrictness_1, SourceStrictness_2)
BINKIT_ENUM(DecidedStrictness, DecidedStrictness_0, DecidedStrictness_1, DecidedStrictness_2)

struct Fixity {
  Int precedence = 0;
  FixityDirection direction{};
  BINKIT_PRODUCT(Fixity, precedence, direction)
};

// The braces pick enumerator 0 of each, so a default Bang prints as Bang(NoSourceUnpackedness,
// SourceStrictness_0).
struct Bang {
  SourceUnpackedness unpackedness{};
  SourceStrictness strictness{};
  BINKIT_PRODUCT(Bang, unpackedness, strictness)
};

struct Phases_0 {
  BINKIT_PRODUCT(Phases_0)
};
struct Phases_1 {
  Int f0 = 0;
  BINKIT_PRODUCT(Phases_1, f0)
};
// Holds the same Int as Phases_1; Phases_1{2} and Phases_2{2} still differ by tag.
struct Phases_2 {
  Int f0 = 0;
  BINKIT_PRODUCT(Phases_2, f0)
};
struct Phases {
  BINKIT_SUM(Phases, Phases_0, Phases_1, Phases_2)
};

struct ModuleAnnotation {
  BINKIT_PRODUCT(ModuleAnnotation)
};
struct TypeAnnotation {
  Name f0;
  BINKIT_PRODUCT(TypeAnnotation, f0)
};
struct ValueAnnotation {
  Name f0;
  BINKIT_PRODUCT(ValueAnnotation, f0)
};
struct AnnTarget {
  BINKIT_SUM(AnnTarget, ModuleAnnotation, TypeAnnotation, ValueAnnotation)
};

struct AnnLookup_0 {
  Module f0;
  BINKIT_PRODUCT(AnnLookup_0, f0)
};
struct AnnLookup_1 {
  Name f0;
  BINKIT_PRODUCT(AnnLookup_1, f0)
};
struct AnnLookup {
  BINKIT_SUM(AnnLookup, AnnLookup_0, AnnLookup_1)
};

struct PrefixPatSyn {
  std::vector<Name> f0;
  BINKIT_PRODUCT(PrefixPatSyn, f0)
};
struct InfixPatSyn {
  Name f0;
  Name f1;
  BINKIT_PRODUCT(InfixPatSyn, f0, f1)
};
struct RecordPatSyn {
  std::vector<Name> f0;
  BINKIT_PRODUCT(RecordPatSyn, f0)
};
// PrefixPatSyn and RecordPatSyn both hold a list of names, so code must look at the constructor,
// not just the names. A default value is a PrefixPatSyn with an empty list.
struct PatSynArgs {
  BINKIT_SUM(PatSynArgs, PrefixPatSyn, InfixPatSyn, RecordPatSyn)
};

struct InjectivityAnn {
  Name f0;
  std::vector<Name> f1;
  BINKIT_PRODUCT(InjectivityAnn, f0, f1)
};

struct FunDep {
  std::vector<Name> f0;
  std::vector<Name> f1;
  BINKIT_PRODUCT(FunDep, f0, f1)
};

// Equality covers all five fields, so two values with equal strings but different pairs are
// unequal.
struct Loc {
  String f0;
  String f1;
  String f2;
  std::pair<Int, Int> f3{};
  std::pair<Int, Int> f4{};
  BINKIT_PRODUCT(Loc, f0, f1, f2, f3, f4)
};

} // namespace platform::syntax
