#pragma once
// The reflection interface every syntax-tree type follows, so that generic code (codecs,
// printers, generators) handles all of them with one mechanism:
//  - a product, and each constructor of a sum, is a struct with its fields in declaration order,
//    `static constexpr std::string_view name`, and `fields()` (mutable and const) returning
//    std::tie of the fields in declaration order (BINKIT_PRODUCT);
//  - a sum with fields is a struct holding `Variant value`, a std::variant of its constructors in
//    declaration order, so that value.index() is the constructor's tag (BINKIT_SUM);
//  - a sum whose constructors all lack fields is an enum class over std::uint8_t whose values are
//    the declaration indices, described by EnumInfo<E> (BINKIT_ENUM).
// Equality of products is one generic comparison of their fields (a template, so mutually
// recursive types compare without ordering constraints); sums compare their constructor and
// then its fields, out of line. visitConstructor dispatches on the constructor a sum holds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <new>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/syntax/box.h"
#include "platform/syntax/teardown.h"

namespace platform::syntax {

// Specialised for every field-less sum: `count` constructors named `names` in declaration order.
template <class E> struct EnumInfo;

template <class T>
concept Product = requires(T& t, const T& c) {
  { T::name } -> std::convertible_to<std::string_view>;
  t.fields();
  c.fields();
};

template <class T>
concept Sum = requires(const T& t) {
  typename T::Variant;
  { T::name } -> std::convertible_to<std::string_view>;
  requires(std::is_same_v<std::remove_cvref_t<decltype(t.value)>, typename T::Variant>);
};

template <class T>
concept Enum = std::is_enum_v<T> && requires {
  { EnumInfo<T>::count } -> std::convertible_to<std::size_t>;
  EnumInfo<T>::names;
};

// Number of constructors of a sum, a field-less sum, or 1 for a product.
template <class T> constexpr std::size_t constructorCount() {
  if constexpr (Sum<T>) {
    return std::variant_size_v<typename T::Variant>;
  } else if constexpr (Enum<T>) {
    return EnumInfo<T>::count;
  } else {
    static_assert(Product<T>, "not a syntax-tree type");
    return 1;
  }
}

namespace detail {

// A large, rare constructor may be held boxed, so that the sum is only as large as its common
// constructors; whoever looks at the constructor sees the struct either way.
template <class A> struct Unboxed { using type = A; };
template <class C> struct Unboxed<Box<C>> { using type = C; };
template <class A> constexpr A& constructorOf(A& alt) noexcept { return alt; }
template <class C> C& constructorOf(Box<C>& alt) { return *alt; }
template <class C> const C& constructorOf(const Box<C>& alt) noexcept { return *alt; }

// Calls Step::at<I>(args...) for the I equal to `index` (below N), through a jump table made
// once per Step and argument types: far cheaper to compile than std::visit over the large sums.
// A step taking exactly the arguments given is the table's entry itself; any other is inlined
// into an entry of its own (such steps are declared always_inline), so that a recursion passing
// through a table keeps one frame per level for it, as a table written by hand.
template <class Step, class R, std::size_t I, class... Args> constexpr auto entryAt() {
  using Entry = R (*)(std::add_rvalue_reference_t<Args>...);
  if constexpr (requires { static_cast<Entry>(&Step::template at<I>); })
    return static_cast<Entry>(&Step::template at<I>);
  else
    return static_cast<Entry>([](Args&&... a) -> R { return Step::template at<I>(std::forward<Args>(a)...); });
}
template <class Step, class R, class... Args, std::size_t... I>
[[gnu::always_inline]] inline R callAt(std::size_t index, std::index_sequence<I...>, Args&&... args) {
  static constexpr decltype(entryAt<Step, R, 0, Args...>()) table[] = {entryAt<Step, R, I, Args...>()...};
  return table[index](std::forward<Args>(args)...);
}
template <std::size_t N, class Step, class... Args>
[[gnu::always_inline]] inline decltype(auto) visitIndex(std::size_t index, Args&&... args) {
  using R = decltype(Step::template at<0>(std::declval<Args>()...));
  return callAt<Step, R>(index, std::make_index_sequence<N>(), std::forward<Args>(args)...);
}

// A sum's variant is valueless after an emplace that threw (`value` is public). visitHeld calls,
// for a variant's index(), Step::valueless(args...) when it is valueless and Step::at<I>(args...)
// when it holds alternative I. The valueless state is entry 0 of the table and alternative I
// entry I + 1, so that it costs no branch: variant_npos + 1 is 0.
template <class Step> struct OrValueless {
  template <std::size_t J, class... Args>
  [[gnu::always_inline]] static auto at(Args&&... args) -> decltype(Step::template at<0>(std::forward<Args>(args)...)) {
    if constexpr (J == 0)
      return Step::valueless(std::forward<Args>(args)...);
    else
      return Step::template at<J - 1>(std::forward<Args>(args)...);
  }
};
template <class Variant, class Step, class... Args>
[[gnu::always_inline]] inline decltype(auto) visitHeld(std::size_t index, Args&&... args) {
  static_assert(std::variant_npos + 1 == 0);
  return visitIndex<std::variant_size_v<Variant> + 1, OrValueless<Step>>(index + 1, std::forward<Args>(args)...);
}

template <class R> struct VisitConstructor {
  template <std::size_t I, class V, class F> [[gnu::always_inline]] static R at(V& v, F& f) {
    return f(constructorOf(*std::get_if<I>(&v)));
  }
  // As std::visit over a valueless variant.
  template <class V, class F> [[noreturn]] static R valueless(V&, F&) { throw std::bad_variant_access(); }
};

} // namespace detail

// Calls f with the constructor a sum holds (through a plain jump table). Every call of f must
// return R. A valueless sum throws std::bad_variant_access, as std::visit does.
template <class R, Sum T, class F> R visitConstructor(T& sum, F&& f) {
  return detail::visitHeld<typename T::Variant, detail::VisitConstructor<R>>(sum.value.index(), sum.value, f);
}
template <class R, Sum T, class F> R visitConstructor(const T& sum, F&& f) {
  return detail::visitHeld<typename T::Variant, detail::VisitConstructor<R>>(sum.value.index(), sum.value, f);
}

template <Product T> bool operator==(const T& a, const T& b) { return a.fields() == b.fields(); }

namespace detail {

// Makes `v` valueless as an emplace that throws does, reading nothing else (a valueless source of
// an assignment may lie inside it): the emplace is into an alternative the standard library
// builds in place (one not trivially copyable; others it may build aside and leave `v` as it
// was), from an argument whose conversion to that alternative throws.
struct UnbuiltAlternative {};
template <class A> struct ThrowingConversion {
  [[noreturn]] operator A() const { throw UnbuiltAlternative(); } // NOLINT: implicit, for emplace
};
template <class V, std::size_t... I> constexpr std::size_t firstBuiltInPlace(std::index_sequence<I...>) {
  constexpr bool inPlace[] = {!std::is_trivially_copyable_v<std::variant_alternative_t<I, V>>...};
  for (std::size_t i = 0; i < sizeof...(I); ++i)
    if (inPlace[i]) return i;
  return 0;
}
template <class V> void makeValueless(V& v) noexcept {
  constexpr std::size_t carrier = firstBuiltInPlace<V>(std::make_index_sequence<std::variant_size_v<V>>());
  try {
    v.template emplace<carrier>(ThrowingConversion<std::variant_alternative_t<carrier, V>>());
  } catch (const UnbuiltAlternative&) {
  }
}

// The source may lie inside the target (a node assigned one of its own parts), so it is moved
// out before the target is destroyed.
struct MoveAssignAlternative {
  template <std::size_t I, class V> [[gnu::always_inline]] static void at(V& target, V& source) noexcept {
    std::variant_alternative_t<I, V> held(std::move(*std::get_if<I>(&source)));
    std::destroy_at(&target);
    ::new (static_cast<void*>(&target)) V(std::in_place_index<I>, std::move(held));
  }
  // Assigned a valueless source, the target becomes valueless, as with std::variant.
  template <class V> static void valueless(V& target, V&) noexcept { makeValueless(target); }
};

// Every constructor of every sum moves without throwing, so replacing in place is safe.
template <class V> void moveAssignVariant(V& target, V& source) noexcept {
  visitHeld<V, MoveAssignAlternative>(source.index(), target, source);
}

struct EqualAlternatives {
  template <std::size_t I, class V> [[gnu::always_inline]] static bool at(const V& a, const V& b) {
    return constructorOf(*std::get_if<I>(&a)) == constructorOf(*std::get_if<I>(&b));
  }
  template <class V> static bool valueless(const V&, const V&) noexcept { return true; }
};

// Equality of two sums: the same constructor with equal fields. As with std::variant, two
// valueless sums are equal and a valueless one equals no other.
template <class T> bool sumEquals(const T& a, const T& b) {
  if (a.value.index() != b.value.index()) return false;
  return visitHeld<typename T::Variant, EqualAlternatives>(a.value.index(), a.value, b.value);
}

// The printed form of a sum (printing.h).
template <class T> std::ostream& printSum(std::ostream& os, const T& v);

} // namespace detail

template <Enum E> constexpr std::string_view enumName(E e) {
  const auto i = static_cast<std::size_t>(e);
  return i < EnumInfo<E>::count ? EnumInfo<E>::names[i] : std::string_view("<out of range>");
}

namespace detail {

// Whether a sum holds constructor Alt, itself or boxed, and the alternative that holds it.
template <class Alt, class Variant> struct IsAlternative;
template <class Alt, class... Ts>
struct IsAlternative<Alt, std::variant<Ts...>>
    : std::bool_constant<(std::is_same_v<Alt, Ts> || ...) || (std::is_same_v<Box<Alt>, Ts> || ...)> {};
template <class Alt, class... Ts>
using AlternativeOf = std::conditional_t<(std::is_same_v<Alt, Ts> || ...), Alt, Box<Alt>>;
template <class Alt, class Variant> struct AlternativeIn;
template <class Alt, class... Ts> struct AlternativeIn<Alt, std::variant<Ts...>> {
  using type = AlternativeOf<Alt, Ts...>;
  // Its index in the sum's variant.
  static constexpr std::size_t index = [] {
    constexpr bool matches[] = {std::is_same_v<type, Ts>...};
    std::size_t i = 0;
    while (!matches[i]) ++i;
    return i;
  }();
};

// The tag of the sums' construction from a constructor, which the library compiles once per sum
// (BINKIT_SUM_OUT_OF_LINE): constructing the variant in place where the sum is built would
// compile the variant's destructor, and every constructor's, into each user of the sum.
struct FromConstructor {};

constexpr std::size_t countNames(std::string_view list) {
  std::size_t n = 1;
  for (char c : list) n += (c == ',');
  return n;
}

template <std::size_t N> constexpr std::array<std::string_view, N> splitNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  std::size_t k = 0;
  while (k < N) {
    while (!list.empty() && (list.front() == ' ' || list.front() == '\n')) list.remove_prefix(1);
    const std::size_t end = list.find(',');
    names[k++] = list.substr(0, end);
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return names;
}

} // namespace detail
} // namespace platform::syntax

// Inside a product or constructor struct: its name and its fields in declaration order. fields()
// is a template (BinkitSelf is never given) so that its deduced return type and body are compiled
// only where it is called, once every field type is complete, not for every struct in every unit.
#define BINKIT_PRODUCT(Type, ...)                                                                                      \
  static constexpr std::string_view name = #Type;                                                                      \
  template <class BinkitSelf = void> auto fields() { return std::tie(__VA_ARGS__); }                                   \
  template <class BinkitSelf = void> auto fields() const { return std::tie(__VA_ARGS__); }

// Inside a sum struct: its variant of constructors (declaration order) and implicit construction
// from any constructor. Default construction holds constructor 0 with default fields.
// Copy, move, destruction, equality and printing are defined once, out of line, in the library
// (BINKIT_SUM_OUT_OF_LINE), so that no user of the types pays for instantiating them again.
// Default construction is inline, as readers build every value from a default one, but defined
// after the last sum (sum_defaults.h, which syntax.h includes): a sum may hold constructors whose
// fields are sums declared after it, and building the variant needs its destructor, which needs
// every field type complete.
#define BINKIT_SUM(Type, ...) BINKIT_SUM_DEFAULT(Type, 0, __VA_ARGS__)

// As BINKIT_SUM, for a sum whose constructor 0 holds the type itself: default construction holds
// the field-less constructor `DefaultIndex` instead, so that a default value is finite.
#define BINKIT_SUM_DEFAULT(Type, DefaultIndex, ...)                                                                    \
  BINKIT_SUM_TEARDOWN_SCOPE(Type)                                                                                      \
  BINKIT_SUM_MEMBERS(Type, __VA_ARGS__)                                                                                \
  static constexpr std::size_t defaultIndex = DefaultIndex; /* the constructor a default value holds */                \
  BINKIT_SUM_IN_PLACE_PAIRED(Type)                                                                                     \
  BINKIT_SUM_FROM_CONSTRUCTOR(Type)                                                                                    \
  inline Type(); /* defined by BINKIT_SUM_DEFAULT_CONSTRUCTOR */                                                       \
  BINKIT_SUM_DECLARE_OUT_OF_LINE(Type)

// At namespace scope, once every sum is complete: a sum's default construction, holding its
// constructor `defaultIndex` with default fields.
#define BINKIT_SUM_DEFAULT_CONSTRUCTOR(Type)                                                                           \
  inline Type::Type()                                                                                                  \
      : value(::platform::syntax::detail::buildPaired([] { return Variant(std::in_place_index<defaultIndex>); })) {}

// As BINKIT_SUM with everything inline, for sum templates.
#define BINKIT_SUM_INLINE(Type, ...)                                                                                   \
  BINKIT_SUM_MEMBERS(Type, __VA_ARGS__)                                                                                \
  template <std::size_t I> explicit Type(std::in_place_index_t<I> at) : value(at) {}                                   \
  BINKIT_SUM_FROM_CONSTRUCTOR_INLINE(Type)                                                                             \
  Type() = default;                                                                                                    \
  Type(const Type&) = default;                                                                                         \
  Type(Type&&) = default;                                                                                              \
  Type& operator=(const Type&) = default;                                                                              \
  /* The source may lie inside this value, which std::variant's assignment destroys first. */                          \
  Type& operator=(Type&& other) noexcept {                                                                             \
    ::platform::syntax::detail::moveAssignVariant(value, other.value);                                                 \
    return *this;                                                                                                      \
  }                                                                                                                    \
  friend bool operator==(const Type& a, const Type& b) { return ::platform::syntax::detail::sumEquals(a, b); }         \
  friend std::ostream& operator<<(std::ostream& os, const Type& v) {                                                   \
    return ::platform::syntax::detail::printSum(os, v);                                                                \
  }

// Declared before `value`, so that it outlives it (teardown.h); takes no room.
#define BINKIT_SUM_TEARDOWN_SCOPE(Type) [[no_unique_address]] ::platform::syntax::detail::TeardownScope<Type> teardown_;

#define BINKIT_SUM_MEMBERS(Type, ...)                                                                                  \
  using Variant = std::variant<__VA_ARGS__>;                                                                           \
  static constexpr std::string_view name = #Type;                                                                      \
  Variant value;

// Holding a default constructor I, built in place (for readers), the teardown count kept paired.
#define BINKIT_SUM_IN_PLACE_PAIRED(Type)                                                                               \
  template <std::size_t I>                                                                                             \
  explicit Type(std::in_place_index_t<I> at)                                                                           \
      : value(::platform::syntax::detail::buildPaired([at] { return Variant(at); })) {}

// Kept as written: clang-format would join each requires-clause with the declaration it constrains.
// clang-format off
// Implicit construction from any constructor, in place.
#define BINKIT_SUM_FROM_CONSTRUCTOR_INLINE(Type)                                                                       \
  template <class Alt>                                                                                                 \
    requires ::platform::syntax::detail::IsAlternative<Alt, Variant>::value                                            \
  Type(Alt alt)                                                                                                        \
      : value(std::in_place_type<typename ::platform::syntax::detail::AlternativeIn<Alt, Variant>::type>,              \
              std::move(alt)) {} /* NOLINT: implicit */

// Implicit construction from any constructor, through the one constructor the library compiles:
// it moves `alt` into the alternative `index`, boxing it when the sum holds that constructor boxed.
#define BINKIT_SUM_FROM_CONSTRUCTOR(Type)                                                                              \
  template <class Alt>                                                                                                 \
    requires ::platform::syntax::detail::IsAlternative<Alt, Variant>::value                                            \
  Type(Alt alt)                                                                                                        \
      : Type(::platform::syntax::detail::FromConstructor{},                                                            \
             ::platform::syntax::detail::AlternativeIn<Alt, Variant>::index, &alt,                                     \
             !std::is_same_v<Alt, typename ::platform::syntax::detail::AlternativeIn<Alt, Variant>::type>) {           \
  } /* NOLINT: implicit */                                                                                             \
  Type(::platform::syntax::detail::FromConstructor, std::size_t index, void* alt, bool boxing);
// clang-format on

#define BINKIT_SUM_DECLARE_OUT_OF_LINE(Type)                                                                           \
  Type(const Type&);                                                                                                   \
  Type(Type&&) noexcept;                                                                                               \
  Type& operator=(const Type&);                                                                                        \
  Type& operator=(Type&&) noexcept;                                                                                    \
  ~Type();                                                                                                             \
  friend bool operator==(const Type& a, const Type& b);                                                                \
  friend std::ostream& operator<<(std::ostream& os, const Type& v);

// At namespace scope: a field-less sum and its EnumInfo.
#define BINKIT_ENUM(Type, ...)                                                                                         \
  enum class Type : std::uint8_t { __VA_ARGS__ };                                                                      \
  template <> struct EnumInfo<Type> {                                                                                  \
    static constexpr std::size_t count = ::platform::syntax::detail::countNames(#__VA_ARGS__);                         \
    static constexpr std::array<std::string_view, count> names =                                                       \
        ::platform::syntax::detail::splitNames<count>(#__VA_ARGS__);                                                   \
  };
