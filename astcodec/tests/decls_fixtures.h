#pragma once
// Small values of the declaration family and their bytes, written by hand from each constructor's tag and fields (not
// by the encoder): the parts the wire vectors of declarations, pragmas, pattern-synonym directions, reification results
// and annotation lookups are built from, over those of the expression family. Where a vector holds two fields of one
// type, the two differ, so that swapped fields show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astcodec/tests/terms_fixtures.h"

namespace astcodec::testing::decls {

using namespace astcodec::testing::terms;
using platform::stream::messages::invalidTag;
using platform::testing::asksFor;

// The name "y" of flavour 0.
inline Name nameY() { return Name{OccName{"y"}, NameFlavour_0{}}; }
inline const std::string NY = c1 + "79" + "00";

// Declaration 8 of "x" and type 16.
inline Dec dec8() { return Dec(Dec_8{name(), type()}); }
inline const std::string D8 = "08" + N + T;

// The binder of "x" with the unit flag (nothing written) and type 16.
inline TyVarBndr<Unit> binder() { return TyVarBndr_1<Unit>{name(), Unit{}, type()}; }
inline const std::string TV = "01" + N + T;

// Data constructor 0 of "x" without fields; a deriving clause without strategy or types.
inline Con con0() { return Con(Con_0{name(), {}}); }
inline const std::string CON = "00" + N + c0;
inline DerivClause derivClause() { return DerivClause{std::nullopt, {}}; }
inline const std::string DC = "00" + c0;

// A family equation without binders from type 16 to type 17; a family head of "x" without binders, result signature
// or injectivity.
inline TySynEqn equation() { return TySynEqn{std::nullopt, type(), type17()}; }
inline const std::string EQN = "00" + T + T17;
inline TypeFamilyHead familyHead() { return TypeFamilyHead{name(), {}, FamilyResultSig(NoSig{}), std::nullopt}; }
inline const std::string FH = N + c0 + "00" + "00";

// The module "M" of the package "p": the two strings, package first.
inline Module moduleMp() { return Module{PkgName{"p"}, ModName{"M"}}; }
inline const std::string MOD = c1 + "70" + c1 + "4d";

using platform::testing::Row;
using platform::testing::Rows;

// Pins every row both ways and under every cut of its input, and checks that the rows of a sum cover every
// constructor.
template <class T> void expectEveryConstructor(const platform::stream::Binary<T>& record, const Rows<T>& all) {
  if constexpr (Sum<T>) {
    EXPECT_TRUE(platform::testing::coversEveryTag(all, constructorCount<T>()));
  }
  for (const auto& v : all) {
    EXPECT_TRUE(pinsBytes(record, v.value, v.bytes)) << v.value;
    EXPECT_TRUE(failsAtEveryCut(record, v.bytes)) << v.value;
  }
}

} // namespace astcodec::testing::decls
