#pragma once
// A list with at least one element: a head and a tail.

#include "handlecodec/library_errors.h"

#include <ostream>
#include <vector>

namespace handlecodec {

template <class T> struct NonEmpty {
  T head;
  std::vector<T> tail;

  std::size_t size() const noexcept { return 1 + tail.size(); }
  // The elements, head first.
  std::vector<T> toList() const {
    std::vector<T> out;
    out.reserve(size());
    out.push_back(head);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  }
  // The first element becomes the head; an empty list throws EmptyNonEmptyError.
  static NonEmpty fromList(std::vector<T> list) {
    if (list.empty()) throw EmptyNonEmptyError();
    NonEmpty out{std::move(list.front()), {}};
    out.tail.assign(std::make_move_iterator(list.begin() + 1), std::make_move_iterator(list.end()));
    return out;
  }

  friend bool operator==(const NonEmpty&, const NonEmpty&) = default;
};

template <class T> std::ostream& operator<<(std::ostream& out, const NonEmpty<T>& list) {
  out << list.head << " :|";
  for (const auto& x : list.tail) out << ' ' << x;
  return out;
}

} // namespace handlecodec
