#pragma once
// The engine is compiled once, in the library: each family's translation unit
// (astcodec/<family>/*instances.cpp) instantiates the engine's entry points and the record
// operations for its types, and every other translation unit sees the declarations below and
// calls those instances instead of compiling the engine again.

#include <span>
#include <vector>

#include "astcodec/core/stream_binding.h"
#include "platform/stream/binary.h"

// The syntax-tree types with a record, by family, as X(type within platform::syntax).
#define ASTCODEC_LITERAL_TYPES(X)                                                                                      \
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

#define ASTCODEC_TYPE_TYPES(X)                                                                                         \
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

#define ASTCODEC_EXPRESSION_TYPES(X)                                                                                   \
  X(Body)                                                                                                              \
  X(Clause)                                                                                                            \
  X(Exp)                                                                                                               \
  X(Guard)                                                                                                             \
  X(Match)                                                                                                             \
  X(Pat)                                                                                                               \
  X(Range)                                                                                                             \
  X(Stmt)

#define ASTCODEC_DECLARATION_TYPES(X)                                                                                  \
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
#define ASTCODEC_TERM_TYPES(X) ASTCODEC_EXPRESSION_TYPES(X) ASTCODEC_DECLARATION_TYPES(X)

// The instances of one type: `extern template` to declare them, `template` to compile them.
#define ASTCODEC_ENGINE_INSTANCES(KIND, T)                                                                             \
  KIND template void astcodec::core::put<platform::syntax::T>(platform::bytes::BufferWriter&,                          \
                                                              const platform::syntax::T&);                             \
  KIND template void astcodec::core::readInto<platform::syntax::T>(platform::stream::Reader&, platform::syntax::T&);   \
  KIND template void astcodec::core::putList<platform::syntax::T>(platform::bytes::BufferWriter&,                      \
                                                                  std::span<const platform::syntax::T>);               \
  KIND template void astcodec::core::readList<platform::syntax::T>(platform::stream::Reader&,                          \
                                                                   std::vector<platform::syntax::T>&);                 \
  KIND template platform::bytes::Builder                                                                               \
  platform::stream::detail::putOne<platform::syntax::T, platform::stream::Codec<platform::syntax::T>>(                 \
      const platform::syntax::T&);                                                                                     \
  KIND template platform::syntax::T                                                                                    \
  platform::stream::detail::readOne<platform::syntax::T, platform::stream::Codec<platform::syntax::T>>(                \
      platform::stream::Reader&);                                                                                      \
  KIND template platform::bytes::Builder                                                                               \
  platform::stream::detail::putVector<platform::syntax::T, platform::stream::Codec<platform::syntax::T>>(              \
      const std::vector<platform::syntax::T>&);                                                                        \
  KIND template void                                                                                                   \
  platform::stream::detail::writeOne<platform::syntax::T, platform::stream::Codec<platform::syntax::T>>(               \
      platform::bytes::BufferWriter&, const platform::syntax::T&);                                                     \
  KIND template void                                                                                                   \
  platform::stream::detail::writeVector<platform::syntax::T, platform::stream::Codec<platform::syntax::T>>(            \
      platform::bytes::BufferWriter&, const std::vector<platform::syntax::T>&);

#define ASTCODEC_DECLARE_INSTANCES(T) ASTCODEC_ENGINE_INSTANCES(extern, T)
ASTCODEC_LITERAL_TYPES(ASTCODEC_DECLARE_INSTANCES)
ASTCODEC_TYPE_TYPES(ASTCODEC_DECLARE_INSTANCES)
ASTCODEC_TERM_TYPES(ASTCODEC_DECLARE_INSTANCES)
#undef ASTCODEC_DECLARE_INSTANCES

// In a family's translation unit, after engine.h: compiles the instances of one type.
#define ASTCODEC_COMPILE_INSTANCES(T) ASTCODEC_ENGINE_INSTANCES(, T)
