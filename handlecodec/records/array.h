#pragma once
// Immutable arrays with bounds, indexed by any type with range operations (`Ix`). An array read
// from a stream may hold fewer elements than its range: the missing slots are undefined and throw
// UndefinedElementError when used. Missing slots take no memory.

#include "handlecodec/library_errors.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace handlecodec {

// Range operations of an index type: the number of indices from `lower` to `upper` (0 for an
// empty range, nullopt when it does not fit 64 bits), the offset of an index in range, and the
// type's name for error texts. Given here for the integer and character types.
template <class I> struct Ix;

template <class I>
requires std::integral<I> || std::same_as<I, char32_t>
struct Ix<I> {
  static constexpr std::string_view name() {
    if constexpr (std::same_as<I, char32_t>)
      return "Char";
    else if constexpr (std::same_as<I, bool>)
      return "Bool";
    else if constexpr (std::is_signed_v<I>) {
      if constexpr (sizeof(I) == 1)
        return "Int8";
      else if constexpr (sizeof(I) == 2)
        return "Int16";
      else if constexpr (sizeof(I) == 4)
        return "Int";
      else
        return "Int64";
    } else {
      if constexpr (sizeof(I) == 1)
        return "Word8";
      else if constexpr (sizeof(I) == 2)
        return "Word16";
      else if constexpr (sizeof(I) == 4)
        return "Word32";
      else
        return "Word64";
    }
  }
  static constexpr std::optional<std::uint64_t> rangeSize(I lower, I upper) noexcept {
    if (upper < lower) return 0;
    std::uint64_t span = static_cast<std::uint64_t>(upper) - static_cast<std::uint64_t>(lower);
    if (span == std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
    return span + 1;
  }
  static constexpr bool inRange(I lower, I upper, I i) noexcept { return lower <= i && i <= upper; }
  static constexpr std::uint64_t offset(I lower, I i) noexcept {
    return static_cast<std::uint64_t>(i) - static_cast<std::uint64_t>(lower);
  }
  static std::string show(I i) {
    if constexpr (std::same_as<I, bool>)
      return i ? "True" : "False";
    else
      return std::to_string(static_cast<std::conditional_t<std::is_signed_v<I>, std::int64_t, std::uint64_t>>(i));
  }
};

template <class I, class E> class Array {
public:
  using Index = I;
  using Element = E;

  // The array over (lower, upper) whose first slots hold `elements`, in index order. Elements past
  // the range are dropped; slots past the elements stay undefined. A range whose size does not fit
  // a machine integer throws NegativeRangeError.
  Array(I lower, I upper, std::vector<E> elements) : lower_(lower), upper_(upper) {
    auto n = Ix<I>::rangeSize(lower, upper);
    if (!n || *n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      throw NegativeRangeError(Ix<I>::show(lower), Ix<I>::show(upper));
    size_ = static_cast<std::int32_t>(*n);
    const std::size_t kept = std::min(elements.size(), static_cast<std::size_t>(size_));
    slots_.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) slots_.push_back(Slot{std::move(elements[i])});
  }

  I lower() const noexcept { return lower_; }
  I upper() const noexcept { return upper_; }
  // The number of slots: the range size of the bounds.
  std::int32_t size() const noexcept { return size_; }
  // Whether every slot holds an element.
  bool complete() const noexcept { return slots_.size() == static_cast<std::size_t>(size_); }

  // The element at index i: IndexError outside the bounds, UndefinedElementError in an empty slot.
  const E& operator[](I i) const {
    if (!Ix<I>::inRange(lower_, upper_, i))
      throw IndexError(std::string(Ix<I>::name()), Ix<I>::show(i), Ix<I>::show(lower_), Ix<I>::show(upper_));
    return at(static_cast<std::size_t>(Ix<I>::offset(lower_, i)));
  }
  // The element in storage slot `slot` (0 to size() - 1); UndefinedElementError in an empty slot.
  const E& at(std::size_t slot) const {
    if (slot >= slots_.size()) throw UndefinedElementError(std::to_string(slot));
    return slots_[slot].value;
  }
  // How many slots, from slot 0, hold an element.
  std::size_t definedCount() const noexcept { return slots_.size(); }
  // The elements of the filled slots, slot 0 first.
  std::vector<E> definedElements() const {
    std::vector<E> out;
    out.reserve(slots_.size());
    for (const Slot& s : slots_) out.push_back(s.value);
    return out;
  }

  friend bool operator==(const Array&, const Array&) = default;

private:
  // Each element sits in a slot of its own, so that at() can hand out a reference for every
  // element type (a std::vector<bool> holds no bools to refer to).
  struct Slot {
    E value;
    friend bool operator==(const Slot&, const Slot&) = default;
  };

  I lower_;
  I upper_;
  std::int32_t size_ = 0;
  std::vector<Slot> slots_;
};

template <class I, class E> std::ostream& operator<<(std::ostream& out, const Array<I, E>& array) {
  out << "array (" << Ix<I>::show(array.lower()) << "," << Ix<I>::show(array.upper()) << ") [";
  for (std::size_t i = 0; i < array.definedCount(); ++i) out << (i ? ", " : "") << array.at(i);
  if (!array.complete()) out << (array.definedCount() == 0 ? "" : ", ") << "...undefined";
  return out << "]";
}

} // namespace handlecodec
