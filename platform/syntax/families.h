/*
 * Provides preprocessor lists and declares no type, so an expansion must include the headers
 * defining the types it uses. A caller passes the names of its function-like macros to a list, the
 * list puts them in place of X and S, and the preprocessor then expands each resulting call. Four
 * base lists carry the names, the _TYPES forms send both kinds of entry to one macro, and
 * BINKIT_SYNTAX_TYPES chains those four. No name occurs twice, so a full pass visits each of the
 * 57 types once. Macros ignore namespaces, so a callback used outside platform::syntax has to
 * qualify T itself.
 */
#pragma once
// The syntax-tree types by family, the one list of them: everything that walks the types (a
// codec's records and entry points, the random value generator, the out-of-line members of the
// sums, their default constructors) expands these lists, so that every such library has every type
// and splits the tree alike.
//
// BINKIT_SYNTAX_<FAMILY>(X, S) calls S(T) for each sum whose members are defined out of line (in
// platform/syntax/members_<family>.cpp; its default constructor inline, in sum_defaults.h) and X(T)
// for every other type T of platform::syntax;
// BINKIT_SYNTAX_<FAMILY>_TYPES(X) calls X for each type. A type's name is one identifier, so that
// names can be made from it (astcodec::binaryExp).

// Literals, names, modules and the other leaves of the tree.
#define BINKIT_SYNTAX_LITERAL(X, S)                                                                                    \
  X(Bytes)                                                                                                             \
  X(Fixity)                                                                                                            \
  X(FixityDirection)                                                                                                   \
  S(Lit)                                                                                                               \
  X(Loc)                                                                                                               \
  X(ModName)                                                                                                           \
  X(Module)                                                                                                            \
  X(ModuleInfo)                                                                                                        \
  X(Name)                                                                                                              \
  S(NameFlavour)                                                                                                       \
  X(NameSpace)                                                                                                         \
  X(OccName)                                                                                                           \
  X(PkgName)                                                                                                           \
  X(Serialized)                                                                                                        \
  S(TyLit)

// Types, binders, data constructors and their parts.
#define BINKIT_SYNTAX_TYPE(X, S)                                                                                       \
  X(Bang)                                                                                                              \
  S(Con)                                                                                                               \
  X(DecidedStrictness)                                                                                                 \
  X(DerivClause)                                                                                                       \
  S(DerivStrategy)                                                                                                     \
  S(FamilyResultSig)                                                                                                   \
  X(FunDep)                                                                                                            \
  X(InjectivityAnn)                                                                                                    \
  S(PatSynArgs)                                                                                                        \
  X(Role)                                                                                                              \
  X(SourceStrictness)                                                                                                  \
  X(SourceUnpackedness)                                                                                                \
  X(Specificity)                                                                                                       \
  X(TySynEqn)                                                                                                          \
  X(TyVarBndrSpecificity)                                                                                              \
  X(TyVarBndrUnit)                                                                                                     \
  S(Type)                                                                                                              \
  X(TypeFamilyHead)                                                                                                    \
  X(Unit)

// Expressions, patterns and what they hold.
#define BINKIT_SYNTAX_EXPRESSION(X, S)                                                                                 \
  S(Body)                                                                                                              \
  X(Clause)                                                                                                            \
  S(Exp)                                                                                                               \
  S(Guard)                                                                                                             \
  X(Match)                                                                                                             \
  S(Pat)                                                                                                               \
  S(Range)                                                                                                             \
  S(Stmt)

// Declarations, pragmas, reification results and what they hold.
#define BINKIT_SYNTAX_DECLARATION(X, S)                                                                                \
  S(AnnLookup)                                                                                                         \
  S(AnnTarget)                                                                                                         \
  X(Callconv)                                                                                                          \
  S(Dec)                                                                                                               \
  S(DocLoc)                                                                                                            \
  S(Foreign)                                                                                                           \
  S(Info)                                                                                                              \
  X(Inline)                                                                                                            \
  X(Overlap)                                                                                                           \
  S(PatSynDir)                                                                                                         \
  S(Phases)                                                                                                            \
  S(Pragma)                                                                                                            \
  S(RuleBndr)                                                                                                          \
  X(RuleMatch)                                                                                                         \
  X(Safety)

// Expands to nothing: BINKIT_SYNTAX_<FAMILY>(BINKIT_SYNTAX_SKIP, S) calls S for the sums only.
#define BINKIT_SYNTAX_SKIP(T)

// Passing X for both parameters erases the difference between sums and other types: with a
// callback F, the entries S(Lit) and X(Loc) come out as F(Lit) and F(Loc), 15 calls in all for
// this family. The calls are separated by spaces, without commas or semicolons, so F has to supply
// the punctuation its result needs: one that yields enumerators ends in a comma, one that yields a
// declaration in a semicolon.
#define BINKIT_SYNTAX_LITERAL_TYPES(X) BINKIT_SYNTAX_LITERAL(X, X)
// The first TYPE is the family and TYPES the suffix, so this is the one-callback form of
// BINKIT_SYNTAX_TYPE, with 19 calls. The alternatives of a sum are not entries themselves: Con is
// listed but Con_0 to Con_5 are not, so a callback has to reach them through Con. The binders
// appear as TyVarBndrSpecificity and TyVarBndrUnit because pasting with ## cannot form a name from
// TyVarBndr<Unit>.
#define BINKIT_SYNTAX_TYPE_TYPES(X) BINKIT_SYNTAX_TYPE(X, X)
// Entries run in name order, not in dependency order. Body comes before Exp although Body_1 stores
// an Exp by value, so an expansion whose function for Body calls the one for Exp needs a first
// pass that declares the functions and a second that defines them. Six of the 8 entries are sums:
// BINKIT_SYNTAX_EXPRESSION(BINKIT_SYNTAX_SKIP, F) leaves six calls, and swapping the two arguments
// leaves F(Clause) and F(Match).
#define BINKIT_SYNTAX_EXPRESSION_TYPES(X) BINKIT_SYNTAX_EXPRESSION(X, X)
// A family need not match the header that defines the type: Foreign and RuleBndr come from
// constructors.h but are listed here, while DerivClause from that same header is in the TYPE
// family. Moving an entry changes which per-family expansion emits its code, so rebuild the
// expansions of both families together, or a definition may appear twice or not at all. A callback
// must not expand this same list again, because the preprocessor leaves a macro's name unexpanded
// inside its own expansion.
#define BINKIT_SYNTAX_DECLARATION_TYPES(X) BINKIT_SYNTAX_DECLARATION(X, X)

// Every family.
#define BINKIT_SYNTAX_TYPES(X)                                                                                         \
  BINKIT_SYNTAX_LITERAL_TYPES(X)                                                                                       \
  BINKIT_SYNTAX_TYPE_TYPES(X) BINKIT_SYNTAX_EXPRESSION_TYPES(X) BINKIT_SYNTAX_DECLARATION_TYPES(X)
