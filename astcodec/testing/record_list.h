#pragma once
// The 56 records, for tests and fuzz targets that run over all of them: ASTCODEC_FOR_EACH_RECORD(F)
// calls F(record) for each.

#include "astcodec/astcodec.h"

// clang-format off
#define ASTCODEC_FOR_EACH_RECORD(F) \
  F(binaryAnnLookup) F(binaryAnnTarget) F(binaryBang) F(binaryBody) F(binaryBytes) F(binaryCallconv) \
  F(binaryClause) F(binaryCon) F(binaryDec) F(binaryDecidedStrictness) F(binaryDerivClause) \
  F(binaryDerivStrategy) F(binaryDocLoc) F(binaryExp) F(binaryFamilyResultSig) F(binaryFixity) \
  F(binaryFixityDirection) F(binaryForeign) F(binaryFunDep) F(binaryGuard) F(binaryInfo) \
  F(binaryInjectivityAnn) F(binaryInline) F(binaryLit) F(binaryLoc) F(binaryMatch) F(binaryModName) \
  F(binaryModule) F(binaryModuleInfo) F(binaryName) F(binaryNameFlavour) F(binaryNameSpace) F(binaryOccName) \
  F(binaryOverlap) F(binaryPat) F(binaryPatSynArgs) F(binaryPatSynDir) F(binaryPhases) F(binaryPkgName) \
  F(binaryPragma) F(binaryRange) F(binaryRole) F(binaryRuleBndr) F(binaryRuleMatch) F(binarySafety) \
  F(binarySerialized) F(binarySourceStrictness) F(binarySourceUnpackedness) F(binarySpecificity) F(binaryStmt) \
  F(binaryTyLit) F(binaryTySynEqn) F(binaryTyVarBndrSpecificity) F(binaryTyVarBndrUnit) F(binaryType) \
  F(binaryTypeFamilyHead)
// clang-format on
