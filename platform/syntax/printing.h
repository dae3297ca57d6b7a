#pragma once
// One generic printed form of every syntax-tree value, for test messages:
//   constructor(field, field, ...)   products and constructors (a field-less one is its name)
//   "text"  'c'  [a, b]  none / some(x)  (a, b)  1 % 2  Bytes[2: 0a ff]
//   ...   a sum nested deeper than maxPrintNesting, elided
//   <valueless>   a sum left valueless by an emplace that threw

#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/syntax/box.h"
#include "platform/syntax/raw_bytes.h"
#include "platform/syntax/scalars.h"
#include "platform/syntax/syntax_reflection.h"
#include "platform/syntax/type_traits.h"

namespace platform::syntax {

void printString(std::ostream& os, std::string_view utf8);
void printChar(std::ostream& os, Char c);
std::ostream& operator<<(std::ostream& os, const Bytes& b);

template <class T> void print(std::ostream& os, const T& v);

// Printing is for diagnostics and takes stack per level of nesting: past maxPrintNesting sums
// within sums (the codec's nesting limit), a sum prints as the elision marker instead, whatever
// the depth of the value.
inline constexpr int maxPrintNesting = 2000;
inline constexpr std::string_view elidedSum = "...";
inline constexpr std::string_view valuelessSum = "<valueless>";

namespace detail {

template <class Range> void printSequence(std::ostream& os, const Range& items) {
  os << '[';
  bool first = true;
  for (const auto& item : items) {
    if (!first) os << ", ";
    first = false;
    print(os, item);
  }
  os << ']';
}

template <class Tuple> void printFields(std::ostream& os, const Tuple& fields) {
  std::apply(
      [&os](const auto&... f) {
        bool first = true;
        ((os << (first ? "" : ", "), first = false, print(os, f)), ...);
      },
      fields);
}

} // namespace detail

template <class T> void print(std::ostream& os, const T& v) {
  if constexpr (Sum<T>) {
    os << v; // out of line
  } else if constexpr (Product<T>) {
    os << T::name;
    if constexpr (std::tuple_size_v < decltype(v.fields()) >> 0) {
      os << '(';
      detail::printFields(os, v.fields());
      os << ')';
    }
  } else if constexpr (Enum<T>) {
    os << enumName(v);
  } else if constexpr (detail::IsBox<T>::value) {
    print(os, *v);
  } else if constexpr (detail::IsVector<T>::value || detail::IsNonEmpty<T>::value) {
    detail::printSequence(os, v);
  } else if constexpr (detail::IsOptional<T>::value) {
    if (v) {
      os << "some(";
      print(os, *v);
      os << ')';
    } else {
      os << "none";
    }
  } else if constexpr (detail::IsTuple<T>::value) {
    os << '(';
    detail::printFields(os, v);
    os << ')';
  } else if constexpr (std::is_same_v<T, String> || std::is_same_v<T, SharedString>) {
    printString(os, v);
  } else if constexpr (std::is_same_v<T, Char>) {
    printChar(os, v);
  } else if constexpr (std::is_same_v<T, bool>) {
    os << (v ? "true" : "false");
  } else if constexpr (std::is_same_v<T, Word8>) {
    os << static_cast<unsigned>(v);
  } else {
    os << v; // Int, Integer, Rational, Bytes and the stream framework's own values
  }
}

namespace detail {

inline thread_local int printNesting = 0;

template <class T> std::ostream& printSum(std::ostream& os, const T& v) {
  if (v.value.valueless_by_exception()) return os << valuelessSum;
  if (printNesting >= maxPrintNesting) return os << elidedSum;
  struct Level {
    Level() noexcept { ++printNesting; }
    ~Level() { --printNesting; }
  } level;
  visitConstructor<void>(v, [&os](const auto& alt) { print(os, alt); });
  return os;
}

} // namespace detail

template <class T>
requires(Product<T> || Enum<T>) std::ostream& operator<<(std::ostream& os, const T& v) {
  print(os, v);
  return os;
}

template <class T> std::string toString(const T& v) {
  std::ostringstream os;
  print(os, v);
  return os.str();
}

} // namespace platform::syntax
