#pragma once
// The codec records of the syntax-tree types: one stream record per type, usable by any runner of
// the stream framework (binaryfront::encode(astcodec::binaryExp, e)), and the record of binders
// over any flag type, made from the flag type's record.

#include "astcodec/core/limits.h"
#include "astcodec/core/records.h"

namespace astcodec {

namespace syntax = platform::syntax;
using platform::stream::Binary;

inline constexpr Binary<syntax::AnnLookup> binaryAnnLookup = core::recordOf<syntax::AnnLookup>();
inline constexpr Binary<syntax::AnnTarget> binaryAnnTarget = core::recordOf<syntax::AnnTarget>();
inline constexpr Binary<syntax::Bang> binaryBang = core::recordOf<syntax::Bang>();
inline constexpr Binary<syntax::Body> binaryBody = core::recordOf<syntax::Body>();
inline constexpr Binary<syntax::Bytes> binaryBytes = core::recordOf<syntax::Bytes>();
inline constexpr Binary<syntax::Callconv> binaryCallconv = core::recordOf<syntax::Callconv>();
inline constexpr Binary<syntax::Clause> binaryClause = core::recordOf<syntax::Clause>();
inline constexpr Binary<syntax::Con> binaryCon = core::recordOf<syntax::Con>();
inline constexpr Binary<syntax::Dec> binaryDec = core::recordOf<syntax::Dec>();
inline constexpr Binary<syntax::DecidedStrictness> binaryDecidedStrictness =
    core::recordOf<syntax::DecidedStrictness>();
inline constexpr Binary<syntax::DerivClause> binaryDerivClause = core::recordOf<syntax::DerivClause>();
inline constexpr Binary<syntax::DerivStrategy> binaryDerivStrategy = core::recordOf<syntax::DerivStrategy>();
inline constexpr Binary<syntax::DocLoc> binaryDocLoc = core::recordOf<syntax::DocLoc>();
inline constexpr Binary<syntax::Exp> binaryExp = core::recordOf<syntax::Exp>();
inline constexpr Binary<syntax::FamilyResultSig> binaryFamilyResultSig = core::recordOf<syntax::FamilyResultSig>();
inline constexpr Binary<syntax::Fixity> binaryFixity = core::recordOf<syntax::Fixity>();
inline constexpr Binary<syntax::FixityDirection> binaryFixityDirection = core::recordOf<syntax::FixityDirection>();
inline constexpr Binary<syntax::Foreign> binaryForeign = core::recordOf<syntax::Foreign>();
inline constexpr Binary<syntax::FunDep> binaryFunDep = core::recordOf<syntax::FunDep>();
inline constexpr Binary<syntax::Guard> binaryGuard = core::recordOf<syntax::Guard>();
inline constexpr Binary<syntax::Info> binaryInfo = core::recordOf<syntax::Info>();
inline constexpr Binary<syntax::InjectivityAnn> binaryInjectivityAnn = core::recordOf<syntax::InjectivityAnn>();
inline constexpr Binary<syntax::Inline> binaryInline = core::recordOf<syntax::Inline>();
inline constexpr Binary<syntax::Lit> binaryLit = core::recordOf<syntax::Lit>();
inline constexpr Binary<syntax::Loc> binaryLoc = core::recordOf<syntax::Loc>();
inline constexpr Binary<syntax::Match> binaryMatch = core::recordOf<syntax::Match>();
inline constexpr Binary<syntax::ModName> binaryModName = core::recordOf<syntax::ModName>();
inline constexpr Binary<syntax::Module> binaryModule = core::recordOf<syntax::Module>();
inline constexpr Binary<syntax::ModuleInfo> binaryModuleInfo = core::recordOf<syntax::ModuleInfo>();
inline constexpr Binary<syntax::Name> binaryName = core::recordOf<syntax::Name>();
inline constexpr Binary<syntax::NameFlavour> binaryNameFlavour = core::recordOf<syntax::NameFlavour>();
inline constexpr Binary<syntax::NameSpace> binaryNameSpace = core::recordOf<syntax::NameSpace>();
inline constexpr Binary<syntax::OccName> binaryOccName = core::recordOf<syntax::OccName>();
inline constexpr Binary<syntax::Overlap> binaryOverlap = core::recordOf<syntax::Overlap>();
inline constexpr Binary<syntax::Pat> binaryPat = core::recordOf<syntax::Pat>();
inline constexpr Binary<syntax::PatSynArgs> binaryPatSynArgs = core::recordOf<syntax::PatSynArgs>();
inline constexpr Binary<syntax::PatSynDir> binaryPatSynDir = core::recordOf<syntax::PatSynDir>();
inline constexpr Binary<syntax::Phases> binaryPhases = core::recordOf<syntax::Phases>();
inline constexpr Binary<syntax::PkgName> binaryPkgName = core::recordOf<syntax::PkgName>();
inline constexpr Binary<syntax::Pragma> binaryPragma = core::recordOf<syntax::Pragma>();
inline constexpr Binary<syntax::Range> binaryRange = core::recordOf<syntax::Range>();
inline constexpr Binary<syntax::Role> binaryRole = core::recordOf<syntax::Role>();
inline constexpr Binary<syntax::RuleBndr> binaryRuleBndr = core::recordOf<syntax::RuleBndr>();
inline constexpr Binary<syntax::RuleMatch> binaryRuleMatch = core::recordOf<syntax::RuleMatch>();
inline constexpr Binary<syntax::Safety> binarySafety = core::recordOf<syntax::Safety>();
inline constexpr Binary<syntax::Serialized> binarySerialized = core::recordOf<syntax::Serialized>();
inline constexpr Binary<syntax::SourceStrictness> binarySourceStrictness = core::recordOf<syntax::SourceStrictness>();
inline constexpr Binary<syntax::SourceUnpackedness> binarySourceUnpackedness =
    core::recordOf<syntax::SourceUnpackedness>();
inline constexpr Binary<syntax::Specificity> binarySpecificity = core::recordOf<syntax::Specificity>();
inline constexpr Binary<syntax::Stmt> binaryStmt = core::recordOf<syntax::Stmt>();
inline constexpr Binary<syntax::TyLit> binaryTyLit = core::recordOf<syntax::TyLit>();
inline constexpr Binary<syntax::TySynEqn> binaryTySynEqn = core::recordOf<syntax::TySynEqn>();
inline constexpr Binary<syntax::TyVarBndr<syntax::Specificity>> binaryTyVarBndrSpecificity =
    core::recordOf<syntax::TyVarBndr<syntax::Specificity>>();
inline constexpr Binary<syntax::TyVarBndr<syntax::Unit>> binaryTyVarBndrUnit =
    core::recordOf<syntax::TyVarBndr<syntax::Unit>>();
// The unit flag of TyVarBndr<Unit>: no bytes.
inline constexpr Binary<syntax::Unit> binaryUnit = core::recordOf<syntax::Unit>();
inline constexpr Binary<syntax::Type> binaryType = core::recordOf<syntax::Type>();
inline constexpr Binary<syntax::TypeFamilyHead> binaryTypeFamilyHead = core::recordOf<syntax::TypeFamilyHead>();

// The record of TyVarBndr<Flag> whose flag is written and read by `FlagRecord` (a record of static
// storage): binaryTyVarBndr<binarySpecificity>() writes the bytes of binaryTyVarBndrSpecificity.
using core::binaryTyVarBndr;

} // namespace astcodec
