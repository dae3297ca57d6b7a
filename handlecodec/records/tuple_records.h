#pragma once
// Records of tuples of two to seven components: the components one after another, each in its
// own form, with nothing before, between or after them. One variadic form serves every size and
// both std::tuple and std::pair.

#include "handlecodec/records/basic_records.h"

#include <cstddef>
#include <tuple>
#include <utility>

namespace handlecodec {

namespace detail {

// Component I through R, then the rest in order.
template <std::size_t I, const auto& R, const auto&... Rest, class Tuple>
void putComponents(BinHandle& h, const Tuple& t) {
  R.put_(h, std::get<I>(t));
  if constexpr (sizeof...(Rest) > 0) putComponents<I + 1, Rest...>(h, t);
}

template <class Tuple, const auto&... Rs> void putTuple(BinHandle& h, const Tuple& t) { putComponents<0, Rs...>(h, t); }

// Braced initialisation runs the component reads left to right.
template <class Tuple, const auto&... Rs> Tuple getTuple(BinHandle& h) { return Tuple{Rs.get(h)...}; }

template <class Tuple, const auto&... Rs> constexpr auto tupleRecord() {
  static_assert(sizeof...(Rs) >= 2 && sizeof...(Rs) <= 7, "tuples have two to seven components");
  return recordFromPut_<Tuple, &putTuple<Tuple, Rs...>, &getTuple<Tuple, Rs...>, writesOfParts({Rs.writes...})>();
}

} // namespace detail

template <const auto&... Rs>
inline constexpr auto binaryTuple = detail::tupleRecord<std::tuple<RecordValue<Rs>...>, Rs...>();
template <const auto& A, const auto& B>
inline constexpr auto binaryPair = detail::tupleRecord<std::pair<RecordValue<A>, RecordValue<B>>, A, B>();

} // namespace handlecodec
