// The stack that values at the nesting limit take, along the heaviest recursive paths of each
// family: decoding, encoding (put, then running its builder), copying, comparing and printing.
// Every figure stays below the bound of the build; the figures are printed for the record.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iomanip>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "astcodec/astcodec.h"
#include "astcodec/tests/nested_values.h"
#include "astcodec/tests/stack_use.h"
#include "platform/bytes/chunked_output.h"

namespace {

using namespace astcodec;
using namespace platform::syntax;
using astcodec::tests::chain;
using astcodec::tests::stackUsedBy;

constexpr std::size_t KiB = 1024;

#if defined(__SANITIZE_ADDRESS__)
#define BINKIT_MEASURED_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BINKIT_MEASURED_ASAN 1
#endif
#endif

// The most stack any of these operations may take at the limit, per build: in a release build
// 640 KiB, well within a 1 MiB thread stack (what many thread pools give), in every build half of
// the default 8 MiB.
#if defined(BINKIT_MEASURED_ASAN)
constexpr const char* buildName = "asan";
constexpr std::size_t stackBound = 4096 * KiB;
#elif defined(NDEBUG)
constexpr const char* buildName = "release";
constexpr std::size_t stackBound = 640 * KiB;
#else
constexpr const char* buildName = "dev";
constexpr std::size_t stackBound = 4096 * KiB;
#endif

struct Figures {
  std::size_t decode, encode, copy, compare, print;
};

// The stack each operation takes on `value`.
template <class T> Figures measure(const platform::stream::Binary<T>& record, const T& value) {
  const auto bytes = platform::bytes::toLazyByteString(record.put(value));
  const T other = value;
  Figures f{};
  f.decode = stackUsedBy([&] {
    if (platform::stream::runGetOrFail(record, bytes).index() != 1) throw std::runtime_error("decoding failed");
  });
  f.encode = stackUsedBy([&] { (void)platform::bytes::toLazyByteString(record.put(value)); });
  f.copy = stackUsedBy([&] { const T copy = value; });
  f.compare = stackUsedBy([&] {
    if (!(value == other)) throw std::runtime_error("copy differs");
  });
  f.print = stackUsedBy([&] { (void)toString(value); });
  return f;
}

template <class T> std::vector<T> one(T value) {
  std::vector<T> list;
  list.push_back(std::move(value));
  return list;
}

// A value along one path, with as many levels as the limit allows: `leafSums` sums in the leaf,
// `sumsPerWrap` in each wrap around it.
template <class T, class Wrap> T atTheLimit(T leaf, int leafSums, int sumsPerWrap, Wrap wrap) {
  return chain((maxNestingDepth - leafSums) / sumsPerWrap + 1, std::move(leaf), wrap);
}

struct Path {
  const char* family;
  const char* name;
  std::function<Figures()> measure;
};

std::vector<Path> paths() {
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
         return measure(binaryExp, atTheLimit(literal(), 1, 1,
                                              [](Exp e) { return Exp_11{one(std::optional<Exp>(std::move(e)))}; }));
       }},
      {"expressions", "Stmt in a list of lists",
       [=] {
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
                          return Type_2{std::move(t), leafType()};
                        }));
       }},
      {"types", "Type in a binder's kind",
       [=] {
         return measure(binaryType, atTheLimit(leafType(), 1, 2, [=](Type t) {
                          return Type_0{one(TyVarBndr<Specificity>(TyVarBndr_1<Specificity>{
                                            Name{}, Specificity::SpecifiedSpec, std::move(t)})),
                                        {},
                                        leafType()};
                        }));
       }},
      {"declarations", "Dec in an instance",
       [=] {
         return measure(binaryDec, atTheLimit(Dec(Dec_7{std::nullopt, {}, leafType(), {}}), 2, 1, [=](Dec d) {
                          return Dec_7{std::nullopt, {}, leafType(), one(std::move(d))};
                        }));
       }},
      {"declarations", "Exp in a let of a value",
       [=] {
         return measure(binaryExp, atTheLimit(literal(), 1, 4, [=](Exp e) {
                          return Exp_16{one(Dec(Dec_1{Pat(Pat_12{}), Body(Body_1{std::move(e)}), {}})), literal()};
                        }));
       }},
      {"literals", "type representation of a serialised value",
       [] {
         return measure(binarySerialized, Serialized{astcodec::tests::nestedTypeRep(maxNestingDepth), {}});
       }},
  };
}

TEST(StackAtTheLimit, EveryRecursivePathFitsTheBoundOfTheBuild) {
  std::cout << "stack at the nesting limit of " << maxNestingDepth << " (" << buildName << " build, KiB):\n"
            << std::setw(56) << "path" << std::setw(8) << "decode" << std::setw(8) << "encode" << std::setw(8) << "copy"
            << std::setw(8) << "==" << std::setw(8) << "print" << '\n';
  for (const Path& path : paths()) {
    const Figures f = path.measure();
    std::cout << std::setw(56) << (std::string(path.family) + ": " + path.name) << std::setw(8) << f.decode / KiB
              << std::setw(8) << f.encode / KiB << std::setw(8) << f.copy / KiB << std::setw(8) << f.compare / KiB
              << std::setw(8) << f.print / KiB << '\n';
    EXPECT_LT(f.decode, stackBound) << path.name;
    EXPECT_LT(f.encode, stackBound) << path.name;
    EXPECT_LT(f.copy, stackBound) << path.name;
    EXPECT_LT(f.compare, stackBound) << path.name;
    EXPECT_LT(f.print, stackBound) << path.name;
  }
}

} // namespace
