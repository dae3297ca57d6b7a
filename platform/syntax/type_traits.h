/*
 * Compile-time questions about a field's type, answered by partial specialisation, and the list of
 * field types that a product exposes through fields(). Each trait matches the exact template, so a
 * const or reference type answers false; FieldTypes strips those qualifiers, so its elements can
 * be tested directly.
 */
#pragma once
// Recognisers of the container shapes that syntax-tree fields use.

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/syntax/box.h"
#include "platform/syntax/scalars.h"

namespace platform::syntax::detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsTuple : std::false_type {};
template <class... T> struct IsTuple<std::tuple<T...>> : std::true_type {};
// A pair counts as a tuple, since std::get and std::tuple_size work on both.
template <class A, class B> struct IsTuple<std::pair<A, B>> : std::true_type {};
template <class T> struct IsBox : std::false_type {};
template <class T> struct IsBox<Box<T>> : std::true_type {};
template <class T> struct IsNonEmpty : std::false_type {};
template <class T> struct IsNonEmpty<NonEmpty<T>> : std::true_type {};

// The field types of a product, as a std::tuple of values.
template <class Tuple> struct DecayFields;
template <class... F> struct DecayFields<std::tuple<F...>> { using type = std::tuple<std::remove_cvref_t<F>...>; };
template <class T> using FieldTypes = typename DecayFields<decltype(std::declval<T&>().fields())>::type;

} // namespace platform::syntax::detail
