#pragma once
// A module name: one interned string.

#include "platform/compiler/fast_string.h"

#include <compare>
#include <iosfwd>

namespace platform::compiler {

struct ModuleName {
  FastString fs;

  friend bool operator==(const ModuleName&, const ModuleName&) = default;
  // Module names order by their text.
  friend std::strong_ordering operator<=>(const ModuleName& a, const ModuleName& b) noexcept {
    return a.fs.view() <=> b.fs.view();
  }
};

inline ModuleName mkModuleName(std::string_view text) { return ModuleName{FastString(text)}; }
inline const FastString& moduleNameFS(const ModuleName& name) noexcept { return name.fs; }

std::ostream& operator<<(std::ostream& out, const ModuleName& name);

} // namespace platform::compiler
