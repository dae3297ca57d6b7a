#pragma once
// Records of booleans, unit, the two optionals, either values and ratios. A sum is one tag byte
// (0 for the first constructor) and then the chosen alternative; readers of optionals and either
// values take every non-zero tag as the second constructor, while booleans reject bytes other
// than 0 and 1. A ratio is its numerator then its denominator, stored and read as they are.

#include "handlecodec/binary.h"
#include "handlecodec/library_errors.h"
#include "handlecodec/records/ratio.h"
#include "platform/compiler/strict_maybe.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace handlecodec {

// The unit value.
using Unit = std::monostate;

// `Left` is alternative 0, `Right` alternative 1; both may have the same type.
template <class A, class B> using Either = std::variant<A, B>;
template <class B, class A> Either<A, B> Left(A a) { return Either<A, B>(std::in_place_index<0>, std::move(a)); }
template <class A, class B> Either<A, B> Right(B b) { return Either<A, B>(std::in_place_index<1>, std::move(b)); }

namespace detail {

inline void putBool(BinHandle& h, const bool& b) { putByte(h, b ? 1 : 0); }
inline Bin<bool> putBoolAt(BinHandle& h, const bool& b) {
  const Bin<bool> p = tellBin<bool>(h);
  putByte(h, b ? 1 : 0);
  return p;
}
inline bool getBool(BinHandle& h) {
  const Byte b = getByte(h);
  if (b > 1) throw BoolConversionError(b);
  return b == 1;
}

inline void putUnit(BinHandle&, const Unit&) {}
inline Unit getUnit(BinHandle&) { return {}; }

template <class Optional, const auto& Elem> void putOptional(BinHandle& h, const Optional& x) {
  if (!x) {
    putByte(h, 0);
    return;
  }
  putByte(h, 1);
  Elem.put_(h, *x);
}
template <class Optional, const auto& Elem> Optional getOptional(BinHandle& h) {
  if (getByte(h) == 0) return Optional();
  return Optional(Elem.get(h));
}

template <const auto& A, const auto& B> void putEither(BinHandle& h, const Either<RecordValue<A>, RecordValue<B>>& x) {
  putByte(h, static_cast<Byte>(x.index()));
  if (x.index() == 0)
    A.put_(h, std::get<0>(x));
  else
    B.put_(h, std::get<1>(x));
}
template <const auto& A, const auto& B> Either<RecordValue<A>, RecordValue<B>> getEither(BinHandle& h) {
  using E = Either<RecordValue<A>, RecordValue<B>>;
  if (getByte(h) == 0) return E(std::in_place_index<0>, A.get(h));
  return E(std::in_place_index<1>, B.get(h));
}

template <const auto& Elem> void putRatio(BinHandle& h, const Ratio<RecordValue<Elem>>& r) {
  Elem.put_(h, ratioNumerator(r));
  Elem.put_(h, ratioDenominator(r));
}
template <const auto& Elem> Ratio<RecordValue<Elem>> getRatio(BinHandle& h) {
  auto numerator = Elem.get(h);
  auto denominator = Elem.get(h);
  return makeRatio(std::move(numerator), std::move(denominator));
}

} // namespace detail

inline constexpr Binary<bool> binaryBool{&detail::putBool, &detail::putBoolAt, &detail::getBool, Writes::bytes};
inline constexpr Binary<Unit> binaryUnit = recordFromPut_<Unit, &detail::putUnit, &detail::getUnit, Writes::nothing>();

// The strict optional.
template <const auto& Elem>
inline constexpr auto binaryStrictMaybe = [] {
  using M = platform::compiler::StrictMaybe<RecordValue<Elem>>;
  return recordFromPut_<M, &detail::putOptional<M, Elem>, &detail::getOptional<M, Elem>, Writes::bytes>();
}();
// The standard optional; the same bytes as the strict one.
template <const auto& Elem>
inline constexpr auto binaryMaybe = [] {
  using M = std::optional<RecordValue<Elem>>;
  return recordFromPut_<M, &detail::putOptional<M, Elem>, &detail::getOptional<M, Elem>, Writes::bytes>();
}();
template <const auto& A, const auto& B>
inline constexpr auto binaryEither = [] {
  using E = Either<RecordValue<A>, RecordValue<B>>;
  return recordFromPut_<E, &detail::putEither<A, B>, &detail::getEither<A, B>, Writes::bytes>();
}();
// Both parts through the one element record; nothing is reduced or checked.
template <const auto& Elem>
inline constexpr auto binaryRatio = [] {
  using R = Ratio<RecordValue<Elem>>;
  return recordFromPut_<R, &detail::putRatio<Elem>, &detail::getRatio<Elem>, Elem.writes>();
}();

} // namespace handlecodec
