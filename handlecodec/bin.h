#pragma once
// `Bin<T>`: a byte offset into a handle's buffer at which a value of type T was written. The type
// parameter has no representation; positions compare as their offsets.

#include <compare>
#include <ostream>
#include <string>
#include <vector>

#include "handlecodec/int_types.h"

namespace handlecodec {

template <class T> struct Bin {
  Int offset = 0;

  friend constexpr bool operator==(Bin, Bin) = default;
  friend constexpr std::strong_ordering operator<=>(Bin, Bin) = default;
};

// The same offset, typed by something else.
template <class To, class From> constexpr Bin<To> castBin(Bin<From> p) noexcept { return Bin<To>{p.offset}; }

namespace detail {
std::string showsPrecBinPtr(int precedence, Int offset);
std::string showListWith(const std::vector<std::string>& items);
} // namespace detail

// Text form: "BinPtr 5", "BinPtr (-5)"; parenthesised whole at precedence 11 or more.
template <class T> std::string showsPrec(int precedence, Bin<T> p) {
  return detail::showsPrecBinPtr(precedence, p.offset);
}
template <class T> std::string show(Bin<T> p) { return showsPrec(0, p); }
template <class T> std::string showList(const std::vector<Bin<T>>& ps) {
  std::vector<std::string> items;
  items.reserve(ps.size());
  for (const auto& p : ps) items.push_back(show(p));
  return detail::showListWith(items);
}
template <class T> std::ostream& operator<<(std::ostream& out, Bin<T> p) { return out << show(p); }

} // namespace handlecodec
