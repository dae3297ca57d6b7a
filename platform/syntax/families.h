#pragma once
// The syntax-tree types by family, as X(type within platform::syntax). Code compiled once per
// family rather than in every translation unit that uses it (a codec's entry points, the random
// value generator) takes its lists from here, so that every such library splits the tree alike.

// Literals, names, modules and the other leaves of the tree.
#define BINKIT_SYNTAX_LITERAL_TYPES(X)                                                                                 \
  X(Bytes)                                                                                                             \
  X(Fixity)                                                                                                            \
  X(FixityDirection)                                                                                                   \
  X(Lit)                                                                                                               \
  X(Loc)                                                                                                               \
  X(ModName)                                                                                                           \
  X(Module)                                                                                                            \
  X(ModuleInfo)                                                                                                        \
  X(Name)                                                                                                              \
  X(NameFlavour)                                                                                                       \
  X(NameSpace)                                                                                                         \
  X(OccName)                                                                                                           \
  X(PkgName)                                                                                                           \
  X(Serialized)                                                                                                        \
  X(TyLit)

// Types, binders, data constructors and their parts.
#define BINKIT_SYNTAX_TYPE_TYPES(X)                                                                                    \
  X(Bang)                                                                                                              \
  X(Con)                                                                                                               \
  X(DecidedStrictness)                                                                                                 \
  X(DerivClause)                                                                                                       \
  X(DerivStrategy)                                                                                                     \
  X(FamilyResultSig)                                                                                                   \
  X(FunDep)                                                                                                            \
  X(InjectivityAnn)                                                                                                    \
  X(PatSynArgs)                                                                                                        \
  X(Role)                                                                                                              \
  X(SourceStrictness)                                                                                                  \
  X(SourceUnpackedness)                                                                                                \
  X(Specificity)                                                                                                       \
  X(TySynEqn)                                                                                                          \
  X(TyVarBndr<platform::syntax::Specificity>)                                                                          \
  X(TyVarBndr<platform::syntax::Unit>)                                                                                 \
  X(Type)                                                                                                              \
  X(TypeFamilyHead)                                                                                                    \
  X(Unit)

// Expressions, patterns and what they hold.
#define BINKIT_SYNTAX_EXPRESSION_TYPES(X)                                                                              \
  X(Body)                                                                                                              \
  X(Clause)                                                                                                            \
  X(Exp)                                                                                                               \
  X(Guard)                                                                                                             \
  X(Match)                                                                                                             \
  X(Pat)                                                                                                               \
  X(Range)                                                                                                             \
  X(Stmt)

// Declarations, pragmas, reification results and what they hold.
#define BINKIT_SYNTAX_DECLARATION_TYPES(X)                                                                             \
  X(AnnLookup)                                                                                                         \
  X(AnnTarget)                                                                                                         \
  X(Callconv)                                                                                                          \
  X(Dec)                                                                                                               \
  X(DocLoc)                                                                                                            \
  X(Foreign)                                                                                                           \
  X(Info)                                                                                                              \
  X(Inline)                                                                                                            \
  X(Overlap)                                                                                                           \
  X(PatSynDir)                                                                                                         \
  X(Phases)                                                                                                            \
  X(Pragma)                                                                                                            \
  X(RuleBndr)                                                                                                          \
  X(RuleMatch)                                                                                                         \
  X(Safety)

// The terms: expressions and patterns, declarations and what they hold.
#define BINKIT_SYNTAX_TERM_TYPES(X) BINKIT_SYNTAX_EXPRESSION_TYPES(X) BINKIT_SYNTAX_DECLARATION_TYPES(X)

// Every family.
#define BINKIT_SYNTAX_TYPES(X) BINKIT_SYNTAX_LITERAL_TYPES(X) BINKIT_SYNTAX_TYPE_TYPES(X) BINKIT_SYNTAX_TERM_TYPES(X)
