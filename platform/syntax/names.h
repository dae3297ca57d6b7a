/*
 * Builds names from a string and a flavour, and modules from a package and a module string. The
 * three string wrappers are distinct types, so one cannot be passed for another by mistake.
 * NameFlavour's order fixes its tags.
 */
#pragma once
// Names, module and package names.

#include <vector>

#include "platform/syntax/scalars.h"

namespace platform::syntax {

struct OccName {
  SharedString f0;
  BINKIT_PRODUCT(OccName, f0)
};

struct ModName {
  SharedString f0;
  BINKIT_PRODUCT(ModName, f0)
};

struct PkgName {
  SharedString f0;
  BINKIT_PRODUCT(PkgName, f0)
};

BINKIT_ENUM(NameSpace, VarName, DataName, TcClsName)

struct NameFlavour_0 {
  BINKIT_PRODUCT(NameFlavour_0)
};
struct NameFlavour_1 {
  ModName f0;
  BINKIT_PRODUCT(NameFlavour_1, f0)
};
struct NameFlavour_2 {
  Integer f0;
  BINKIT_PRODUCT(NameFlavour_2, f0)
};
struct NameFlavour_3 {
  Integer f0;
  BINKIT_PRODUCT(NameFlavour_3, f0)
};
struct NameFlavour_4 {
  NameSpace f0{};
  PkgName f1;
  ModName f2;
  BINKIT_PRODUCT(NameFlavour_4, f0, f1, f2)
};
struct NameFlavour {
  BINKIT_SUM(NameFlavour, NameFlavour_0, NameFlavour_1, NameFlavour_2, NameFlavour_3, NameFlavour_4)
};

// Equality needs both fields: one occName with NameFlavour_2{5} and again with NameFlavour_3{5}
// gives two different names.
struct Name {
  OccName occName;
  NameFlavour flavour;
  BINKIT_PRODUCT(Name, occName, flavour)
};

struct Module {
  PkgName packageName;
  ModName moduleName;
  BINKIT_PRODUCT(Module, packageName, moduleName)
};

struct ModuleInfo {
  std::vector<Module> f0;
  BINKIT_PRODUCT(ModuleInfo, f0)
};

} // namespace platform::syntax
