/*
 * Builds deeply nested values and measures how much stack five operations take on each. paths()
 * only lists the cases: nothing is built until a case's measure function is called, which makes
 * the value, in most cases through atTheLimit, and hands it to the measure template. That template
 * runs each operation by itself under stackUsedBy, on a fresh thread with a painted stack.
 * Building the value, its first encoding and its first copy happen on the caller's thread, outside
 * the figures.
 */
#pragma once
// The heaviest recursive paths of each family, at the nesting limit, and the stack that decoding,
// encoding (put, then running its builder), copying, comparing and printing a value along each
// takes. The stack tests bound the figures; the benchmark program reports them.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "astcodec/astcodec.h"
#include "astcodec/tests/nested_values.h"
#include "astcodec/tests/stack_use.h"
#include "platform/bytes/chunked_output.h"

namespace astcodec::testing {

// Bytes of stack per operation.
struct Figures {
  std::size_t decode, encode, copy, compare, print;
};

// The stack each operation takes on `value`.
template <class T> Figures measure(const platform::stream::Binary<T>& record, const T& value) {
  // The input for decoding and the second operand for comparing are made beforehand, so that their
  // cost does not enter those figures.
  const auto bytes = platform::bytes::toLazyByteString(record.put(value));
  const T other = value;
  Figures f{};
  // Index 1 is the successful result. A decoder that gave up early would report a misleadingly
  // small figure, so failure throws; stackUsedBy carries the exception back to the caller's
  // thread.
  f.decode = stackUsedBy([&] {
    if (platform::stream::runGetOrFail(record, bytes).index() != 1) throw std::runtime_error("decoding failed");
  });
  f.encode = stackUsedBy([&] { (void)platform::bytes::toLazyByteString(record.put(value)); });
  // The copy dies inside the measured function, so the figure covers its destruction as well.
  f.copy = stackUsedBy([&] { const T copy = value; });
  // Equal operands make the comparison go all the way down; a difference would let it stop early,
  // so it throws.
  f.compare = stackUsedBy([&] {
    if (!(value == other)) throw std::runtime_error("copy differs");
  });
  f.print = stackUsedBy([&] { (void)toString(value); });
  return f;
}

// Moves the value in with push_back because a braced initializer list would copy it, and with it
// the whole chain below, at every level.
template <class T> std::vector<T> one(T value) {
  std::vector<T> list;
  list.push_back(std::move(value));
  return list;
}

// A value along one path, with as many levels as the limit allows: `leafSums` sums in the leaf,
// `sumsPerWrap` in each wrap around it.
template <class T, class Wrap> T atTheLimit(T leaf, int leafSums, int sumsPerWrap, Wrap wrap) {
  // The quotient is the number of wraps that fit above the leaf, rounded down. With a limit of
  // 100, a leaf of 1 sum and 2 sums per wrap it is 99 / 2 = 49, making 1 + 98 = 99 sums, and chain
  // is passed 50.
  return chain((maxNestingDepth - leafSums) / sumsPerWrap + 1, std::move(leaf), wrap);
}

// The two texts are not owned, so they must outlive the Path; string literals do.
struct Path {
  const char* family;
  const char* name;
  std::function<Figures()> measure;
};

inline std::vector<Path> paths() {
  using namespace platform::syntax;
  // These make a new leaf on each call, since values are moved into the chain. The entries capture
  // them by copy because they run after paths() has returned.
  const auto literal = [] { return Exp(Exp_29{""}); };
  const auto leafType = [] { return Type(Type_26{}); };
  return {
      {"expressions", "Exp in parentheses",
       [=] { return measure(binaryExp, atTheLimit(literal(), 1, 1, [](Exp e) { return Exp_26{std::move(e)}; })); }},
      {"expressions", "Exp in a list",
       [=] {
         return measure(binaryExp, atTheLimit(literal(), 1, 1, [](Exp e) { return Exp_22{one(std::move(e))}; }));
       }},
      {"expressions", "Exp in a list of optional values",
       [=] {
         // The optional lies between the list and the expression but is not counted as a sum, so a
         // wrap still counts 1.
         return measure(binaryExp, atTheLimit(literal(), 1, 1,
                                              [](Exp e) { return Exp_11{one(std::optional<Exp>(std::move(e)))}; }));
       }},
      {"expressions", "Stmt in a list of lists",
       [=] {
         // The leaf counts 2 sums: the statement and the expression in it.
         return measure(binaryStmt, atTheLimit(Stmt(Stmt_2{literal()}), 2, 1,
                                               [](Stmt s) { return Stmt_3{one(one(std::move(s)))}; }));
       }},
      {"expressions", "Stmt in a list",
       [=] {
         return measure(binaryStmt,
                        atTheLimit(Stmt(Stmt_2{literal()}), 2, 1, [](Stmt s) { return Stmt_4{one(std::move(s))}; }));
       }},
      {"expressions", "Pat in parentheses",
       [=] { return measure(binaryPat, atTheLimit(Pat(Pat_12{}), 1, 1, [](Pat p) { return Pat_8{std::move(p)}; })); }},
      {"expressions", "Pat in a list",
       [=] {
         return measure(binaryPat, atTheLimit(Pat(Pat_12{}), 1, 1, [](Pat p) { return Pat_2{one(std::move(p))}; }));
       }},
      {"types", "Type in parentheses",
       [=] { return measure(binaryType, atTheLimit(leafType(), 1, 1, [](Type t) { return Type_12{std::move(t)}; })); }},
      {"types", "Type applied",
       [=] {
         return measure(binaryType, atTheLimit(leafType(), 1, 1, [=](Type t) {
                          // Only the first operand carries the chain; the second is a fresh leaf
                          // beside it.
                          return Type_2{std::move(t), leafType()};
                        }));
       }},
      {"types", "Type in a binder's kind",
       [=] {
         // Each wrap counts 2 sums, the type and the binder whose kind holds the next type.
         return measure(binaryType, atTheLimit(leafType(), 1, 2, [=](Type t) {
                          return Type_0{one(TyVarBndr<Specificity>(TyVarBndr_1<Specificity>{
                                            Name{}, Specificity::SpecifiedSpec, std::move(t)})),
                                        {},
                                        leafType()};
                        }));
       }},
      {"declarations", "Dec in an instance",
       [=] {
         // The innermost declaration holds a type, hence 2 sums in the leaf.
         return measure(binaryDec, atTheLimit(Dec(Dec_7{std::nullopt, {}, leafType(), {}}), 2, 1, [=](Dec d) {
                          return Dec_7{std::nullopt, {}, leafType(), one(std::move(d))};
                        }));
       }},
      {"declarations", "Exp in a let of a value",
       [=] {
         return measure(binaryExp, atTheLimit(literal(), 1, 4, [=](Exp e) {
                          // The chain runs through the body of the declaration in the list; the
                          // pattern and the final expression stay small.
                          return Exp_16{one(Dec(Dec_1{Pat(Pat_12{}), Body(Body_1{std::move(e)}), {}})), literal()};
                        }));
       }},
      {"literals", "type representation of a serialised value",
       [] {
         // nestedTypeRep takes the depth directly, so this case does not go through atTheLimit.
         return measure(binarySerialized, Serialized{astcodec::testing::nestedTypeRep(maxNestingDepth), {}});
       }},
  };
}

} // namespace astcodec::testing
