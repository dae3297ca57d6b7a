#pragma once
// The out-of-line members of the sums. Copy and move are written with jump tables of in-place
// constructions (visitIndex): the standard library's own copy, move and assignment of a variant
// go through its visitation machinery, which for sums of this size is slow to compile; these
// cost a small fraction of its compile time. Included only by the library source that defines
// the members.

#include <cstddef>
#include <memory>
#include <new>
#include <ostream>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/syntax/printing.h"
#include "platform/syntax/syntax_reflection.h"

namespace platform::syntax::detail {

// A copy recurses once per level of the value. Built in place, alternative I passes through I
// nested constructors of the variant's storage, which an unoptimised build keeps as I stack
// frames on every level; there the copy is emplaced into a value holding alternative 0 instead,
// whose lookup of the storage returns before the copy starts.
struct CopyAlternative {
  template <std::size_t I, class V> [[gnu::always_inline]] static V at(const V& src) {
#if defined(__OPTIMIZE__)
    return V(std::in_place_index<I>, *std::get_if<I>(&src));
#else
    V copy;
    copy.template emplace<I>(*std::get_if<I>(&src));
    return copy;
#endif
  }
  // A valueless variant (visitHeld) copies as std::variant does: its own move constructor, which
  // reads nothing of a valueless source and so leaves it as it is, gives the valueless copy.
  template <class V> static V valueless(const V& src) noexcept { return V(std::move(const_cast<V&>(src))); }
};

struct MoveAlternative {
  template <std::size_t I, class V> [[gnu::always_inline]] static V at(V& src) noexcept {
    return V(std::in_place_index<I>, std::move(*std::get_if<I>(&src)));
  }
  template <class V> static V valueless(V& src) noexcept { return V(std::move(src)); }
};

// The sum's variant holding alternative `index`, moved from `alt`: the alternative itself or, when
// `boxing`, the constructor that the alternative boxes.
template <class V> struct AlternativeFromConstructor {
  template <std::size_t I> [[gnu::always_inline]] static V at(void* c, [[maybe_unused]] bool box) {
    using Alternative = std::variant_alternative_t<I, V>;
    using Constructor = typename Unboxed<Alternative>::type;
    if constexpr (!std::is_same_v<Alternative, Constructor>)
      if (box) return V(std::in_place_index<I>, std::move(*static_cast<Constructor*>(c)));
    return V(std::in_place_index<I>, std::move(*static_cast<Alternative*>(c)));
  }
};

template <class V> V fromConstructor(std::size_t index, void* alt, bool boxing) {
  return visitIndex<std::variant_size_v<V>, AlternativeFromConstructor<V>>(index, alt, boxing);
}

template <class V> V copyVariant(const V& v) { return visitHeld<V, CopyAlternative>(v.index(), v); }

template <class V> V moveVariant(V& v) noexcept { return visitHeld<V, MoveAlternative>(v.index(), v); }

} // namespace platform::syntax::detail

// At namespace scope in a library source: the out-of-line members of a sum.
#define BINKIT_SUM_OUT_OF_LINE(Type)                                                                                   \
  Type::Type(::platform::syntax::detail::FromConstructor, std::size_t index, void* alt, bool boxing)                   \
      : value(::platform::syntax::detail::buildPaired(                                                                 \
            [&] { return ::platform::syntax::detail::fromConstructor<Variant>(index, alt, boxing); })) {}              \
  Type::Type(const Type& other)                                                                                        \
      : value(::platform::syntax::detail::buildPaired(                                                                 \
            [&] { return ::platform::syntax::detail::copyVariant(other.value); })) {}                                  \
  Type::Type(Type&& other) noexcept : value(::platform::syntax::detail::moveVariant(other.value)) {}                   \
  Type& Type::operator=(const Type& other) {                                                                           \
    if (this != &other) {                                                                                              \
      Type copy(other);                                                                                                \
      ::platform::syntax::detail::moveAssignVariant(value, copy.value);                                                \
    }                                                                                                                  \
    return *this;                                                                                                      \
  }                                                                                                                    \
  Type& Type::operator=(Type&& other) noexcept {                                                                       \
    ::platform::syntax::detail::moveAssignVariant(value, other.value);                                                 \
    return *this;                                                                                                      \
  }                                                                                                                    \
  Type::~Type() {                                                                                                      \
    teardown_.enter(value, [](Variant& v) noexcept { return ::platform::syntax::detail::moveVariant(v); });            \
  }                                                                                                                    \
  bool operator==(const Type& a, const Type& b) { return ::platform::syntax::detail::sumEquals(a, b); }                \
  std::ostream& operator<<(std::ostream& os, const Type& v) { return ::platform::syntax::detail::printSum(os, v); }
