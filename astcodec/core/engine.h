#pragma once
// The generic engine: one writer and one reader for every syntax-tree type, driven by the type's
// shape (see shape.h).
//   - sum: the constructor tag (its declaration index) through the framework's tag writer, then the
//     constructor's fields in declaration order; the reader takes the tag through the framework's
//     tag reader, which rejects a tag not below the constructor count, then the fields;
//   - product: the fields in declaration order, no tag;
//   - enumeration: its one tag byte.
// Fields go through FieldCodec, chosen by the field's type alone: nested syntax-tree values,
// lists, optional values, pairs and tuples by the engine itself, on the same writer and reader;
// the few fields with a form of their own (integers, fractions, non-empty lists, names' strings)
// by their codecs here; leaves (strings, characters, scalars, byte strings) by the framework's
// encodings. The one sum written by hand is the binder, whose flag goes through a record given
// with it (BinderCodec, records.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "astcodec/core/irregular.h"
#include "astcodec/core/limits.h"
#include "astcodec/core/shape.h"
#include "astcodec/core/stream_binding.h"
#include "astcodec/core/write_check.h"
#include "platform/stream/stream.h"
#include "platform/syntax/type_traits.h"

namespace astcodec::core {

template <SumShape T, class Place> void readSum(Reader& r, Place place);

// A field the framework's leaf codecs write whole: no syntax-tree value inside it (strings,
// characters, scalars, byte strings, and lists of those, whose fixed-width elements the framework
// reads and writes in runs).
template <class F>
concept Leaf = !SyntaxType<F> && !platform::syntax::detail::IsVector<F>::value &&
               !platform::syntax::detail::IsOptional<F>::value && !platform::syntax::detail::IsTuple<F>::value &&
               !platform::syntax::detail::IsNonEmpty<F>::value && !platform::syntax::detail::IsBox<F>::value;
template <class F>
concept LeafList = platform::syntax::detail::IsVector<F>::value && Leaf<typename F::value_type>;
template <class F>
concept ListOfNonLeaves = platform::syntax::detail::IsVector<F>::value && !Leaf<typename F::value_type>;

// How one field of type F is written and read, and the fewest bytes it takes (minSize, which
// bounds what a list of F reserves up front). By default: the framework's leaf codec of F.
template <class F> struct FieldCodec {
  static_assert(Leaf<F> || LeafList<F>, "a field holding syntax-tree values needs the engine's codec");
  static constexpr std::size_t minSize = platform::stream::minEncodedSize<platform::stream::Codec<F>>();
  static void write(BufferWriter& w, const F& f) { platform::stream::Codec<F>::write(w, f); }
  static void readInto(Reader& r, F& f) { f = platform::stream::Codec<F>::read(r); }
};

// The fewest bytes a value of syntax-tree type T takes: a sum or enumeration its tag, a product its
// fields' (a boxed product counts none, so that the sum stays finite).
template <class T> constexpr std::size_t minShapeSize();

template <SyntaxType T> struct FieldCodec<T> {
  static constexpr std::size_t minSize = minShapeSize<T>();
  static void write(BufferWriter& w, const T& f) { put(w, f); }
  static void readInto(Reader& r, T& f) { core::readInto(r, f); }
};

template <SyntaxType T> struct FieldCodec<platform::syntax::Box<T>> {
  static constexpr std::size_t minSize = SumShape<T> ? 1 : 0;
  static void write(BufferWriter& w, const platform::syntax::Box<T>& f) { put(w, *f); }
  // A sum's node is allocated once its tag is known, holding the alternative the tag names.
  static void readInto(Reader& r, platform::syntax::Box<T>& f) {
    if constexpr (SumShape<T>)
      readSum<T>(r, [&f](auto&& init) -> T& {
        f = platform::syntax::Box<T>(std::in_place, std::forward<decltype(init)>(init));
        return *f;
      });
    else
      core::readInto(r, *f);
  }
};

// Optional values, pairs and tuples: the framework's forms (byte 0, or byte 1 then the value;
// components in order), each component through its own field codec, read in place.
template <class F> struct FieldCodec<std::optional<F>> {
  static constexpr std::size_t minSize = 1;
  static void write(BufferWriter& w, const std::optional<F>& f) {
    platform::stream::writeTag(w, f ? 1 : 0);
    if (f) FieldCodec<F>::write(w, *f);
  }
  static void readInto(Reader& r, std::optional<F>& f) {
    if (platform::stream::readTag(r, 2) == 0)
      f.reset();
    else
      FieldCodec<F>::readInto(r, f.emplace());
  }
};

// Writes and reads each component of a pair, a tuple or a value's fields, in order, through its
// own field codec.
template <class Components> void putEach(BufferWriter& w, const Components& c) {
  std::apply([&w](const auto&... f) { (FieldCodec<std::remove_cvref_t<decltype(f)>>::write(w, f), ...); }, c);
}
template <class Components> void readEach(Reader& r, Components&& c) {
  std::apply([&r](auto&... f) { (FieldCodec<std::remove_cvref_t<decltype(f)>>::readInto(r, f), ...); }, c);
}

template <class P> struct ComponentsCodec {
  static constexpr std::size_t minSize = []<std::size_t... I>(std::index_sequence<I...>) {
    return (FieldCodec<std::tuple_element_t<I, P>>::minSize + ... + 0);
  }
  (std::make_index_sequence<std::tuple_size_v<P>>{});
  static void write(BufferWriter& w, const P& f) { putEach(w, f); }
  static void readInto(Reader& r, P& f) { readEach(r, f); }
};
template <class A, class B> struct FieldCodec<std::pair<A, B>> : ComponentsCodec<std::pair<A, B>> {};
template <class... Fs> struct FieldCodec<std::tuple<Fs...>> : ComponentsCodec<std::tuple<Fs...>> {};

// Lists of anything but leaves: the engine's one list form (putList, readList below).
// clang-format off
template <class F>
  requires(!Leaf<F>)
struct FieldCodec<std::vector<F>> {
  // clang-format on
  static constexpr std::size_t minSize = 8;
  static void write(BufferWriter& w, const std::vector<F>& f) { putList(w, std::span<const F>(f)); }
  static void readInto(Reader& r, std::vector<F>& f) {
    // An empty list read into an empty one, the commonest case, without a call.
    if (f.empty() && r.available() >= 8 && Reader::loadBigEndian<std::uint64_t>(r.current()) == 0) {
      r.skip(8);
      return;
    }
    readList(r, f);
  }
};

// Names' strings: the framework's string form, read straight into the name, in the reader's batch.
template <> struct FieldCodec<platform::base::SharedString> {
  static constexpr std::size_t minSize = platform::stream::minEncodedSize<platform::stream::Codec<std::string>>();
  static void write(BufferWriter& w, const platform::base::SharedString& f) {
    platform::stream::Codec<std::string>::writeText(w, f.view());
  }
  static void readInto(Reader& r, platform::base::SharedString& f) {
    // A short ASCII name, the commonest, with a word of input after its count: its bytes in one load.
    if (r.available() >= 16) [[likely]] {
      const auto count = Reader::loadBigEndian<std::uint64_t>(r.current());
      if (count <= platform::base::SharedString::inlineCapacity) {
        std::uint64_t bytes = platform::base::loadLittleEndian<std::uint64_t>(r.current() + 8);
        bytes &= (std::uint64_t{1} << (8 * count)) - 1;
        if ((bytes & 0x8080808080808080ULL) == 0) {
          f = platform::base::SharedString::ofInlineBytes(bytes, static_cast<std::size_t>(count));
          r.skip(8 + static_cast<std::size_t>(count));
          return;
        }
      }
    }
    f = platform::stream::Codec<std::string>::readWith(r,
                                                       [&r](std::string_view text) { return r.strings().make(text); });
  }
};

template <> struct FieldCodec<platform::bignum::Integer> {
  static void write(BufferWriter& w, const platform::bignum::Integer& f) { writeInteger(w, f); }
  static void readInto(Reader& r, platform::bignum::Integer& f) { f = readInteger(r); }
};

template <> struct FieldCodec<platform::bignum::Rational> {
  static void write(BufferWriter& w, const platform::bignum::Rational& f) { writeFraction(w, f); }
  static void readInto(Reader& r, platform::bignum::Rational& f) { f = readFraction(r); }
};

template <class T> struct FieldCodec<platform::syntax::NonEmpty<T>> {
  static constexpr std::size_t minSize = 8;
  static void write(BufferWriter& w, const platform::syntax::NonEmpty<T>& f) {
    checkNotEmpty(f);
    putList(w, std::span<const T>(f.items()));
  }
  // The list is read into its own vector, which the value then takes over.
  static platform::syntax::NonEmpty<T> read(Reader& r) {
    std::vector<T> items;
    readList(r, items);
    if (items.empty()) r.fail(platform::stream::messages::emptyNonEmptyList);
    return platform::syntax::NonEmpty<T>::fromVector(std::move(items));
  }
  static void readInto(Reader& r, platform::syntax::NonEmpty<T>& f) { f = read(r); }
};

template <class S> void putFields(BufferWriter& w, const S& s) { putEach(w, s.fields()); }
template <class S> void readFields(Reader& r, S& s) { readEach(r, s.fields()); }

namespace detail {

// The type of constructor I of sum T, unboxed.
template <class T, std::size_t I>
using ConstructorAt = std::remove_cvref_t<decltype(platform::syntax::detail::constructorOf(
    std::declval<std::variant_alternative_t<I, typename T::Variant>&>()))>;

template <class Fields> struct HoldsNonEmpty : std::false_type {};
template <class... Fs>
struct HoldsNonEmpty<std::tuple<Fs&...>>
    : std::bool_constant<(platform::syntax::detail::IsNonEmpty<Fs>::value || ...)> {};

// A constructor holding a non-empty list is built from its fields' values, read in order, rather
// than read into a default value: a default non-empty list holds one element, an allocation the
// read would only replace.
template <class C>
concept BuiltFromValues = HoldsNonEmpty<decltype(std::declval<C&>().fields())>::value;

template <class F> F readValue(Reader& r) {
  if constexpr (platform::syntax::detail::IsNonEmpty<F>::value) {
    return FieldCodec<F>::read(r);
  } else {
    F f;
    FieldCodec<F>::readInto(r, f);
    return f;
  }
}

template <class C> C readConstructor(Reader& r) {
  using FieldRefs = decltype(std::declval<C&>().fields());
  return [&r]<class... Fs>(std::tuple<Fs&...>*) {
    return C{readValue<Fs>(r)...}; // braces: left to right
  }(static_cast<FieldRefs*>(nullptr));
}

// A sum's tag, then its constructor's fields.
// A valueless sum (an emplace on its public variant threw) has no encoding: it is refused as
// std::visit refuses it, before a byte.
struct PutAlternative {
  template <std::size_t I, class Variant> [[gnu::always_inline]] static void at(BufferWriter& w, const Variant& v) {
    platform::stream::writeTag(w, static_cast<std::uint8_t>(I));
    putFields(w, platform::syntax::detail::constructorOf(*std::get_if<I>(&v)));
  }
  template <class Variant> [[noreturn]] static void valueless(BufferWriter&, const Variant&) {
    throw std::bad_variant_access();
  }
};

template <class T> void putSum(BufferWriter& w, const T& value) {
  platform::syntax::detail::visitHeld<typename T::Variant, PutAlternative>(value.value.index(), w, value.value);
}

// The alternative the tag names, built by place, then its fields.
// Taking exactly readSum's arguments, each is an entry of readSum's table itself.
template <class T, class Place> struct BuildAlternative {
  template <std::size_t I> static void at(Reader& r, Place& place) {
    if constexpr (BuiltFromValues<ConstructorAt<T, I>>) {
      place(readConstructor<ConstructorAt<T, I>>(r));
    } else {
      T& v = place(std::in_place_index<I>);
      readFields(r, platform::syntax::detail::constructorOf(*std::get_if<I>(&v.value)));
    }
  }
};

// Where readShape builds a sum: in the value it reads into. The value keeps its alternative when
// the tag names it (a default value holds its first constructor), so that most reads construct
// nothing twice.
template <class T> struct IntoValue {
  T& out;
  template <std::size_t I> T& operator()(std::in_place_index_t<I>) const {
    if (out.value.index() != I) out.value.template emplace<I>();
    return out;
  }
  template <class C> T& operator()(C&& c) const {
    out.value.template emplace<platform::syntax::detail::AlternativeIn<C, typename T::Variant>::index>(std::move(c));
    return out;
  }
};

} // namespace detail

// The one reader of sums, building the value where it belongs: place(std::in_place_index<I>)
// constructs the value holding alternative I, the one the tag names, and returns it; its fields
// are then read into it. A constructor built from its fields' values (BuiltFromValues) is read
// first and handed to place whole. Recursion passes through sums: bounding them bounds the
// reader's stack.
template <SumShape T, class Place> void readSum(Reader& r, Place place) {
  typename Reader::DepthGuard guard(r);
  const std::size_t tag = platform::stream::readTag(r, constructorCount<T>);
  platform::syntax::detail::visitIndex<std::variant_size_v<typename T::Variant>, detail::BuildAlternative<T, Place>>(
      tag, r, place);
}

// Writes one value of a sum, product or enumeration.
template <class T> void putShape(BufferWriter& w, const T& value) {
  if constexpr (EnumShape<T>) {
    platform::stream::writeTag(w, static_cast<std::uint8_t>(checkedTag(value)));
  } else if constexpr (SumShape<T>) {
    // Counted as the reader counts: refused here when the reader would refuse it.
    platform::stream::writeNested(w.depth(), &detail::putSum<T>, w, value);
  } else {
    putFields(w, value);
  }
}

template <class T> void readShape(Reader& r, T& out) {
  if constexpr (EnumShape<T>) {
    out = static_cast<T>(platform::stream::readTag(r, constructorCount<T>));
  } else if constexpr (SumShape<T>) {
    readSum<T>(r, detail::IntoValue<T>{out});
  } else {
    readFields(r, out);
  }
}

template <SyntaxType T> void put(BufferWriter& w, const T& value) {
  if constexpr (Irregular<T>)
    IrregularCodec<T>::write(w, value);
  else
    putShape(w, value);
}

template <SyntaxType T> void readInto(Reader& r, T& out) {
  if constexpr (Irregular<T>)
    IrregularCodec<T>::readInto(r, out);
  else
    readShape(r, out);
}

// The fewest bytes of each shape; a product's fields as their codecs count them.
template <class T> constexpr std::size_t minShapeSize() {
  if constexpr (SumShape<T> || EnumShape<T>) {
    return 1;
  } else if constexpr (ProductShape<T>) {
    return []<class... Fs>(std::tuple<Fs...>*) {
      return (FieldCodec<Fs>::minSize + ... + 0);
    }(static_cast<platform::syntax::detail::FieldTypes<T>*>(nullptr));
  } else {
    return 0;
  }
}

// The one list form, of every element type but leaves: the count as 8 bytes big-endian, then each
// element through its field codec.
template <class E> void putList(BufferWriter& w, std::span<const E> values) {
  if constexpr (EncodesNothing<E>::value) platform::stream::checkBytelessCount(values.size());
  platform::stream::writeCount(w, values.size());
  for (const E& v : values) FieldCodec<E>::write(w, v);
}

// Elements are read in place, a sum's built holding the alternative its tag names rather than as
// a default value whose alternative is then replaced, and a list's inner lists in the same frame
// as it. The up-front reservation is bounded by the input left, counted in the fewest bytes an
// element takes, and by the framework's caps in bytes of the elements, which are large; a longer
// list grows as its elements arrive, never beyond its count. A list holds a bounded number of
// elements that take no bytes. The element reader is inlined too (clang leaves it out of line
// otherwise, a frame more per level of lists of lists).
template <class E> [[gnu::always_inline]] inline void readElements(Reader& r, std::vector<E>& out) {
  constexpr std::size_t minSize = FieldCodec<E>::minSize;
  const std::uint64_t count = platform::stream::readCount(r);
  const auto readOne = [&]() __attribute__((always_inline)) {
    if constexpr (SumShape<E>)
      readSum<E>(r, [&out](auto&& init) -> E& {
        return platform::stream::appendElement(out, std::forward<decltype(init)>(init));
      });
    else if constexpr (ListOfNonLeaves<E>)
      readElements(r, platform::stream::appendElement(out));
    else
      FieldCodec<E>::readInto(r, platform::stream::appendElement(out));
  };
  platform::stream::readElementsInto<minSize>(r, count, out, readOne);
}

// Out of line: the frame of a value whose fields hold lists stays small on the paths that do not
// pass through them.
template <class E> [[gnu::noinline]] void readList(Reader& r, std::vector<E>& out) { readElements(r, out); }

} // namespace astcodec::core
