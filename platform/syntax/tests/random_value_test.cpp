/*
 * Tests the random value generator: equal seeds repeat a sequence, depth limits hold, constructors
 * are reached and the options shape the leaves. The helper templates draw many values of one type
 * from a generator with a fixed seed, so a failure can be repeated. A generator carries state from
 * draw to draw, which makes a value depend on the seed, the depth, the options and the draws
 * before it. The leaf tests gather flags over thousands of literals through leafStats and then
 * compare what different options produce.
 */
#include "platform/syntax/testing/random_value_instances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace platform::syntax::testing {
namespace {

// Draws from two generators in step; one extra draw on either side would shift the rest of its
// sequence. The ASSERT macros return from the function on failure, so this helper has to return
// void.
template <class T> void expectDeterministic(std::uint64_t seed, int depth) {
  RandomValueGenerator a(seed, depth);
  RandomValueGenerator b(seed, depth);
  for (int i = 0; i < 20; ++i) {
    const T x = a.next<T>();
    const T y = b.next<T>();
    ASSERT_EQ(x, y) << T::name << " seed " << seed << " value " << i;
    ASSERT_EQ(toString(x), toString(y));
  }
}

TEST(RandomValueTest, SameSeedGivesSameValues) {
  expectDeterministic<Exp>(1, 5);
  expectDeterministic<Dec>(2, 4);
  expectDeterministic<Info>(3, 4);
  expectDeterministic<Type>(4, 6);
  expectDeterministic<TyVarBndr<Specificity>>(5, 3);
  expectDeterministic<Serialized>(6, 1);
  // Other seeds give other values.
  std::set<std::string> seen;
  for (std::uint64_t seed = 0; seed < 10; ++seed) seen.insert(toString(randomValue<Exp>(seed, 4)));
  // Leaves room for two repeats among the ten values, as small trees from different seeds may
  // coincide.
  EXPECT_GE(seen.size(), 8u);
}

template <class T> void expectDepthBound(int depth) {
  // A type can't be built below its own minimum depth, so a smaller request is raised to it: Name
  // needs 2, and its values may therefore reach 2 when the depth asked for is 0 or 1.
  const int bound = std::max(depth, minimumDepth<T>());
  // Gives each depth its own seed: 0 for depth 0, 7919 for depth 1, 15838 for depth 2.
  RandomValueGenerator g(static_cast<std::uint64_t>(depth) * 7919, depth);
  for (int i = 0; i < 40; ++i) {
    const T v = g.next<T>();
    ASSERT_LE(valueDepth(v), bound) << T::name << " at depth " << depth << ": " << v;
    const T copy = v; // deep copies compare equal
    ASSERT_EQ(copy, v);
  }
}

TEST(RandomValueTest, DepthStaysWithinTheBound) {
  for (int depth = 0; depth <= 6; ++depth) {
    expectDepthBound<Exp>(depth);
    expectDepthBound<Pat>(depth);
    expectDepthBound<Dec>(depth);
    expectDepthBound<Type>(depth);
    expectDepthBound<Con>(depth);
    expectDepthBound<Stmt>(depth);
    expectDepthBound<Pragma>(depth);
    expectDepthBound<Info>(depth);
    expectDepthBound<Lit>(depth);
    expectDepthBound<Name>(depth);
  }
}

TEST(RandomValueTest, MinimumDepthsFollowTheShallowestConstructor) {
  EXPECT_EQ(minimumDepth<Unit>(), 1);
  EXPECT_EQ(minimumDepth<Lit>(), 1);    // a constructor over a scalar
  EXPECT_EQ(minimumDepth<Type>(), 1);   // a field-less constructor
  EXPECT_EQ(minimumDepth<Name>(), 2);   // OccName and a field-less flavour
  EXPECT_EQ(minimumDepth<Exp>(), 1);    // a constructor over a String
  EXPECT_EQ(minimumDepth<Range>(), 2);  // a constructor over an Exp
  EXPECT_EQ(minimumDepth<Clause>(), 2); // a product over a sum with a list constructor
  // An empty list needs no element, so the minimum is 0 although Exp itself needs 1.
  EXPECT_EQ(minimumDepth<std::vector<Exp>>(), 0);
  // The box adds no level of its own: the result is the same as for Exp.
  EXPECT_EQ(minimumDepth<Box<Exp>>(), 1);
}

// Collects the variant indexes met in `samples` draws. The seed is fixed, so the set is the same
// on each run, but a change to the generator's order of draws can alter it and call for more
// samples.
template <class T> std::set<std::size_t> constructorsSeen(int depth, int samples) {
  RandomValueGenerator g(99, depth);
  std::set<std::size_t> seen;
  for (int i = 0; i < samples; ++i) seen.insert(g.next<T>().value.index());
  return seen;
}

TEST(RandomValueTest, EveryConstructorIsReached) {
  EXPECT_EQ(constructorsSeen<Exp>(4, 1500).size(), 32u);
  EXPECT_EQ(constructorsSeen<Pat>(4, 1000).size(), 17u);
  EXPECT_EQ(constructorsSeen<Dec>(4, 1500).size(), 26u);
  EXPECT_EQ(constructorsSeen<Type>(3, 1000).size(), 28u);
  EXPECT_EQ(constructorsSeen<Lit>(1, 500).size(), 11u);
  EXPECT_EQ(constructorsSeen<Info>(4, 500).size(), 9u);
  // At the least depth only the shallow constructors remain.
  EXPECT_EQ(constructorsSeen<Type>(1, 300),
            (std::set<std::size_t>{13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26}));
}

// Flags gathered over a whole run: each is set by the first literal that shows the property and
// stays set, so false means that no sample had it.
struct LeafStats {
  bool zeroDenominator = false, surrogateChar = false, astralChar = false, hugeInteger = false, nonAsciiString = false,
       windowedBytes = false;
  bool unreducedFraction = false; // a nonzero denominator that is negative or shares a factor
  bool untypicalLeaf = false;     // a Char, String or Integer outside the typical profile
};

// Accepts 1 to 10 lower-case ASCII letters, the form that the typical profile gives to strings;
// the empty string is refused.
bool isIdentifier(const String& s) {
  return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

LeafStats leafStats(RandomOptions options) {
  // Depth 1 is enough for Lit, whose constructors hold scalars, and spends the samples on leaves
  // rather than on nesting.
  RandomValueGenerator g(7, 1, options);
  LeafStats s;
  for (int i = 0; i < 3000; ++i) {
    const Lit lit = g.next<Lit>();
    std::visit(
        [&s](const auto& c) {
          using C = std::decay_t<decltype(c)>;
          // Picks the check by constructor at compile time, because the type of `f0` differs
          // between them. Constructors not named in a branch leave the flags as they are.
          if constexpr (std::is_same_v<C, Lit_3> || std::is_same_v<C, Lit_6> || std::is_same_v<C, Lit_7>) {
            s.zeroDenominator |= c.f0.hasZeroDenominator();
            // Equality compares the fraction as stored, so 2/4 differs from its reduced form 1/2
            // and sets the flag. Zero denominators are left out here, as they have a flag of their
            // own.
            s.unreducedFraction |= !c.f0.hasZeroDenominator() && !(c.f0 == c.f0.reduced());
          } else if constexpr (std::is_same_v<C, Lit_0> || std::is_same_v<C, Lit_10>) {
            s.surrogateChar |= c.f0 >= 0xD800 && c.f0 <= 0xDFFF;
            s.astralChar |= c.f0 >= 0x10000;
            s.untypicalLeaf |= c.f0 < U'a' || c.f0 > U'z';
          } else if constexpr (std::is_same_v<C, Lit_2>) {
            s.hugeInteger |= c.f0.bitLength() > 64;
            s.untypicalLeaf |= c.f0.sign() < 0 || c.f0.bitLength() > 10;
          } else if constexpr (std::is_same_v<C, Lit_1>) {
            // The cast matters where char is signed: byte 0xC3 would then be negative and fail the
            // comparison with 0x80.
            for (char ch : c.f0) s.nonAsciiString |= static_cast<unsigned char>(ch) >= 0x80;
            s.untypicalLeaf |= !isIdentifier(c.f0);
          } else if constexpr (std::is_same_v<C, Lit_9>) {
            // Counts windows that leave storage unused on both sides: offset 1 and size 3 in 5
            // bytes qualify, since 1 + 3 < 5, while a window that starts at 0 or reaches the end
            // does not.
            s.windowedBytes |= c.f0.offset() > 0 && c.f0.offset() + c.f0.size() < c.f0.storage().size();
          }
        },
        lit.value);
  }
  return s;
}

TEST(RandomValueTest, LeavesCoverTheirEdgesAsAsked) {
  const LeafStats plain = leafStats({});
  EXPECT_FALSE(plain.zeroDenominator);
  EXPECT_TRUE(plain.surrogateChar);
  EXPECT_TRUE(plain.astralChar);
  EXPECT_TRUE(plain.hugeInteger);
  EXPECT_TRUE(plain.nonAsciiString);
  EXPECT_TRUE(plain.windowedBytes);
  RandomOptions options;
  options.zeroDenominators = true;
  options.surrogates = false;
  const LeafStats asked = leafStats(options);
  EXPECT_TRUE(asked.zeroDenominator);
  EXPECT_FALSE(asked.surrogateChar);
  EXPECT_TRUE(asked.unreducedFraction);
  EXPECT_TRUE(asked.untypicalLeaf);
  // Lowest terms leave zero denominators, when asked for, as they are.
  options.reducedFractions = true;
  // `options` still has zero denominators on and surrogates off from the run above; this run adds
  // reduced fractions to them.
  const LeafStats reduced = leafStats(options);
  EXPECT_FALSE(reduced.unreducedFraction);
  EXPECT_TRUE(reduced.zeroDenominator);
  EXPECT_TRUE(reduced.hugeInteger);
}

TEST(RandomValueTest, TypicalValuesLookLikePrograms) {
  const RandomOptions typical = RandomOptions::typical();
  const LeafStats s = leafStats(typical);
  EXPECT_FALSE(s.untypicalLeaf);
  EXPECT_FALSE(s.unreducedFraction);
  EXPECT_FALSE(s.zeroDenominator);
  EXPECT_FALSE(s.surrogateChar);
  RandomValueGenerator g(5, 3, typical);
  std::set<std::size_t> lengths;
  for (int i = 0; i < 300; ++i) {
    // Depth 0 does not force the list to be empty: strings and their list still fit, as the
    // lengths below show.
    const auto names = g.make<std::vector<String>>(0);
    lengths.insert(names.size());
    for (const auto& n : names) ASSERT_TRUE(isIdentifier(n)) << n;
    const Int small = g.makeInt();
    ASSERT_TRUE(small >= 0 && small < 100) << small;
  }
  // Set equality checks both directions: each length from 0 to 4 turned up, and no longer list
  // did.
  EXPECT_EQ(lengths, (std::set<std::size_t>{0, 1, 2, 3, 4}));
  // The depth bound and the reach of every constructor hold as in the edge-case profile.
  RandomValueGenerator trees(8, 4, typical);
  std::set<std::size_t> seen;
  for (int i = 0; i < 1500; ++i) {
    const Exp e = trees.next<Exp>();
    ASSERT_LE(valueDepth(e), 4);
    seen.insert(e.value.index());
  }
  EXPECT_EQ(seen.size(), 32u);
}

TEST(RandomValueTest, NonEmptyListsAreNeverEmpty) {
  // Even at depth 0, where an ordinary list could be empty, a NonEmpty has to hold an element.
  RandomValueGenerator g(11, 1);
  for (int i = 0; i < 200; ++i) EXPECT_GE(g.make<NonEmpty<String>>(0).size(), 1u);
}

} // namespace
} // namespace platform::syntax::testing
