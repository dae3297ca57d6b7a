// A sum whose `value` an emplace left valueless (its copy failed to allocate) copies, moves,
// compares and prints as std::variant's valueless state does, on its own and inside a tree.
// Allocations fail through the global operator new of this program, replaced to count them.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/syntax/syntax.h"
#include "platform/testing/counted_new.h"

namespace platform::syntax {
namespace {

using platform::testing::allocations;
using platform::testing::failingAllocation;

// Makes `v` valueless: it emplaces a copy of constructor I of `like`, whose first allocation fails.
template <std::size_t I, class T> void makeValueless(T& v, const T& like) {
  failingAllocation = allocations + 1;
  EXPECT_THROW(v.value.template emplace<I>(*std::get_if<I>(&like.value)), std::bad_alloc);
  failingAllocation = -1;
  ASSERT_TRUE(v.value.valueless_by_exception()) << T::name;
}

// `like` holds constructor I, whose copy allocates first of all (a string longer than any inline
// capacity).
template <std::size_t I, class T> void expectValuelessAsVariant(const T& like) {
  SCOPED_TRACE(T::name);
  T v = like;
  makeValueless<I>(v, like);
  if (::testing::Test::HasFatalFailure()) return;

  T copy = v;
  EXPECT_TRUE(copy.value.valueless_by_exception());
  T moved = std::move(copy);
  EXPECT_TRUE(moved.value.valueless_by_exception());
  EXPECT_TRUE(copy.value.valueless_by_exception()); // NOLINT: a moved-from valueless sum stays valueless

  EXPECT_TRUE(v == v);
  EXPECT_TRUE(v == moved);
  EXPECT_FALSE(v == like);
  EXPECT_FALSE(like == v);
  EXPECT_EQ(toString(v), "<valueless>");
  EXPECT_THROW(visitConstructor<int>(v, [](const auto&) { return 0; }), std::bad_variant_access);

  T target = like;
  target = v; // copy-assigned a valueless sum: valueless
  EXPECT_TRUE(target.value.valueless_by_exception());
  target = like; // a valueless sum assigned a value holds it
  EXPECT_EQ(target, like);
  target = std::move(moved);
  EXPECT_TRUE(target.value.valueless_by_exception());
  target = std::move(copy); // valueless into valueless
  EXPECT_TRUE(target.value.valueless_by_exception());
  target = T(like);
  EXPECT_EQ(target, like);
}

TEST(ValuelessSumTest, CopiesMovesComparesAndPrintsAsAValuelessVariant) {
  const std::string text(40, 't');
  expectValuelessAsVariant<28>(Exp{Exp_28{text}});
  expectValuelessAsVariant<27>(Type{Type_27{text, Box<Type>(Type_21{})}});
  expectValuelessAsVariant<0>(Pat{Pat_0{Lit{Lit_1{text}}}});
  expectValuelessAsVariant<25>(Dec{Dec_25{text, Exp{Exp_28{text}}}});
  expectValuelessAsVariant<1>(Lit{Lit_1{text}});
}

TEST(ValuelessSumTest, AValuelessPartOfATreeCopiesMovesComparesAndPrints) {
  const Exp like = Exp_28{std::string(40, 'x')};
  Exp leaf = like;
  makeValueless<28>(leaf, like);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const Exp tree = Exp_22{{like, Exp{Exp_7{Box<Exp>(std::move(leaf))}}}};
  EXPECT_EQ(toString(tree), "Exp_22([Exp_28(\"" + std::string(40, 'x') + "\"), Exp_7(<valueless>)])");

  Exp copy = tree;
  EXPECT_EQ(copy, tree);
  std::vector<Exp> items = std::get<Exp_22>(copy.value).f0;
  for (int i = 0; i < 20; ++i) items.push_back(like); // reallocations move the valueless part
  EXPECT_TRUE(std::get<Exp_7>(items[1].value).f0->value.valueless_by_exception());
  EXPECT_NE(items[1], items[0]);
  copy = std::move(*std::get<Exp_7>(items[1].value).f0);
  EXPECT_TRUE(copy.value.valueless_by_exception());

  // Destroyed deeper than the teardown's nesting, the valueless leaf is moved into a node of its own.
  Exp chain = tree;
  for (int i = 0; i < 200; ++i) chain = Exp_7{Box<Exp>(std::move(chain))};
  const Exp chainCopy = chain;
  EXPECT_EQ(chain, chainCopy);
}

} // namespace
} // namespace platform::syntax
