/*
 * Exercises Box and the destruction of the trees built from it. The first tests follow a box from
 * empty, where it reads as the default value without a node, through a write that allocates to a
 * move that empties it again. The others nest expressions or types up to a million levels; their
 * real check is the destructor at the end of the test, since recursion with a stack frame per
 * level would overflow.
 */
#include "platform/syntax/syntax.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace platform::syntax {
namespace {

Exp leaf() { return Exp_28{"leaf"}; }

TEST(BoxTest, AnEmptyBoxAllocatesNothingAndReadsAsTheDefault) {
  const Box<Exp> empty;
  EXPECT_FALSE(empty.ownsValue());
  EXPECT_EQ(*empty, Exp());
  // Equality goes by the value read, not by ownership: an empty box equals one that holds an
  // explicit default.
  EXPECT_EQ(empty, Box<Exp>(Exp()));
  EXPECT_NE(empty, Box<Exp>(leaf()));
  const Box<Exp> copy = empty;
  EXPECT_FALSE(copy.ownsValue());
  EXPECT_EQ(toString(empty), toString(Exp()));
}

TEST(BoxTest, WritingThroughAnEmptyBoxAllocatesItsNode) {
  Box<Exp> box;
  *box = leaf();
  EXPECT_TRUE(box.ownsValue());
  EXPECT_EQ(*box, leaf());
  Box<Exp> moved = std::move(box);
  EXPECT_FALSE(box.ownsValue()); // NOLINT: a moved-from box is empty
  EXPECT_EQ(*moved, leaf());
}

// Builds a chain `depth` levels deep; each level wraps the previous one through one of the
// recursive paths of the tree, so that destruction passes boxes, vectors, optional values,
// patterns and declarations.
Exp chain(int depth, bool mixed) {
  Exp e = leaf();
  for (int i = 0; i < depth; ++i) {
    // With `mixed`, level i takes path i % 6: a depth of 8 runs cases 0 to 5, then 0 and 1, which
    // leaves an Exp_22 outermost.
    switch (mixed ? i % 6 : 0) {
    case 0: e = Exp_7{Box<Exp>(std::move(e))}; break;
    case 1: {
      std::vector<Exp> items;
      items.push_back(leaf());
      // The deep child sits between two leaves, so teardown meets it with siblings on both sides.
      items.push_back(std::move(e));
      items.push_back(leaf());
      e = Exp_22{std::move(items)};
      break;
    }
    case 2: {
      std::vector<std::optional<Exp>> items;
      items.emplace_back(std::move(e));
      items.emplace_back(std::nullopt);
      e = Exp_11{std::move(items)};
      break;
    }
    case 3: {
      std::vector<Dec> decs;
      decs.push_back(Dec_25{"d", std::move(e)});
      e = Exp_16{std::move(decs), Box<Exp>(leaf())};
      break;
    }
    case 4: {
      std::vector<Pat> pats;
      pats.push_back(Pat_16{Box<Exp>(std::move(e)), Box<Pat>(Pat_12{})});
      e = Exp_8{std::move(pats), Box<Exp>(leaf())};
      break;
    }
    default: e = Exp_3{Box<Exp>(std::move(e)), Box<Exp>(leaf())}; break;
    }
  }
  return e;
}

TEST(BoxTest, DestroyingAChainOfAMillionLevelsKeepsTheStackBounded) {
  Exp deep = chain(1'000'000, false);
  EXPECT_EQ(deep.value.index(), 7u);
}

TEST(BoxTest, DestroyingADeepAndWideMixOfPathsKeepsTheStackBounded) {
  std::vector<Exp> forest;
  // Several deep trees in one vector: teardown has to finish one and go on to the next.
  forest.push_back(chain(400'000, true));
  forest.push_back(chain(1'000, true));
  forest.push_back(chain(200'000, true));
  Exp top = Exp_22{std::move(forest)};
  EXPECT_EQ(top.value.index(), 22u);
}

TEST(BoxTest, DestroyingADeepTypeChainKeepsTheStackBounded) {
  Type t = Type_16{};
  for (int i = 0; i < 1'000'000; ++i) t = Type_2{Box<Type>(std::move(t)), Box<Type>(Type_21{})};
  EXPECT_EQ(t.value.index(), 2u);
}

} // namespace
} // namespace platform::syntax
