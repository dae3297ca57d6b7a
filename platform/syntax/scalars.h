#pragma once
// The leaf field types of the syntax tree.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/bignum/bignum.h"
#include "platform/syntax/reflection.h"

namespace platform::syntax {

using Int = std::int64_t; // the machine integer (lossless for its 8-byte form)
using Word8 = std::uint8_t;
using Char = char32_t;      // one code point, 0 to 0x10FFFF
using String = std::string; // UTF-8
using Integer = platform::bignum::Integer;
using Rational = platform::bignum::Rational; // held as given, no reduction

// The unit flag: a product without fields.
struct Unit {
  BINKIT_PRODUCT(Unit)
};

// A list with at least one element.
template <class T> class NonEmpty {
public:
  using value_type = T;

  NonEmpty() : items_(1) {}
  NonEmpty(T head, std::vector<T> tail) {
    items_.reserve(tail.size() + 1);
    items_.push_back(std::move(head));
    for (T& t : tail) items_.push_back(std::move(t));
  }
  // Throws std::invalid_argument for an empty list.
  static NonEmpty fromVector(std::vector<T> items) {
    if (items.empty()) throw std::invalid_argument("NonEmpty from an empty list");
    NonEmpty r;
    r.items_ = std::move(items);
    return r;
  }

  const T& head() const noexcept { return items_.front(); }
  const std::vector<T>& items() const noexcept { return items_; }
  std::size_t size() const noexcept { return items_.size(); }
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

  friend bool operator==(const NonEmpty&, const NonEmpty&) = default;

private:
  std::vector<T> items_;
};

} // namespace platform::syntax
