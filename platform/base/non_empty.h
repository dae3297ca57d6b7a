#pragma once
// NonEmpty<T>: a list with at least one element, held as one vector (head first).
//
// The type only guarantees its invariant; what an empty list means when it is read is the
// reader's business (each codec raises its own failure before it builds the value).

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::base {

template <class T> class NonEmpty {
public:
  using value_type = T;

  // One default element.
  NonEmpty() : items_(1) {}
  NonEmpty(T head, std::vector<T> tail) {
    items_.reserve(tail.size() + 1);
    items_.push_back(std::move(head));
    for (T& t : tail) items_.push_back(std::move(t));
  }
  // Takes over `items` as its storage (no copy); throws std::invalid_argument when it is empty.
  static NonEmpty fromVector(std::vector<T> items) {
    if (items.empty()) throw std::invalid_argument("NonEmpty from an empty list");
    return NonEmpty(std::move(items), Adopt{});
  }

  const T& head() const noexcept { return items_.front(); }
  // The elements, head first.
  const std::vector<T>& items() const noexcept { return items_; }
  std::size_t size() const noexcept { return items_.size(); }
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

  friend bool operator==(const NonEmpty&, const NonEmpty&) = default;

private:
  struct Adopt {};
  NonEmpty(std::vector<T> items, Adopt) noexcept : items_(std::move(items)) {}

  std::vector<T> items_;
};

// "[a, b, c]".
template <class T> std::ostream& operator<<(std::ostream& os, const NonEmpty<T>& list) {
  os << '[';
  const char* separator = "";
  for (const auto& item : list) {
    os << separator << item;
    separator = ", ";
  }
  return os << ']';
}

} // namespace platform::base
