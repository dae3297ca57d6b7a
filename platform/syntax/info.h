/*
 * Defines a sum of products built on declarations, names and types. A product's position in Info's
 * list is its tag. terms.h must come first, since by-value Dec fields need the complete type.
 */
#pragma once
// Reification results.

#include <optional>
#include <vector>

#include "platform/syntax/terms.h"

namespace platform::syntax {

struct Info;
struct Info_0 {
  Dec f0;
  std::vector<Dec> f1;
  BINKIT_PRODUCT(Info_0, f0, f1)
};
struct Info_1 {
  Name f0;
  Type f1;
  Name f2;
  BINKIT_PRODUCT(Info_1, f0, f1, f2)
};
struct Info_2 {
  Dec f0;
  BINKIT_PRODUCT(Info_2, f0)
};
struct Info_3 {
  Dec f0;
  std::vector<Dec> f1;
  BINKIT_PRODUCT(Info_3, f0, f1)
};
struct Info_4 {
  Name f0;
  Int f1{};
  bool f2{};
  BINKIT_PRODUCT(Info_4, f0, f1, f2)
};
// Same fields as Info_1, so only the tag, 5 against 1, keeps the two unequal.
struct Info_5 {
  Name f0;
  Type f1;
  Name f2;
  BINKIT_PRODUCT(Info_5, f0, f1, f2)
};
struct Info_6 {
  Name f0;
  Type f1;
  BINKIT_PRODUCT(Info_6, f0, f1)
};
struct Info_7 {
  Name f0;
  Type f1;
  std::optional<Dec> f2;
  BINKIT_PRODUCT(Info_7, f0, f1, f2)
};
struct Info_8 {
  Name f0;
  Type f1;
  BINKIT_PRODUCT(Info_8, f0, f1)
};
struct Info {
  BINKIT_SUM(Info, Info_0, Info_1, Info_2, Info_3, Info_4, Info_5, Info_6, Info_7, Info_8)
};

} // namespace platform::syntax
