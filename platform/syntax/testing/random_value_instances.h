#pragma once
// The random value generator compiled once per family (platform/syntax/families.h), in the
// platform_syntax_testing library: a translation unit that generates or measures syntax-tree
// values sees these declarations and calls those instances instead of compiling the generator
// again for every type.

#include "platform/syntax/families.h"
#include "platform/syntax/testing/random_value.h"

// The instances of one type: `extern template` to declare them, `template` to compile them.
#define BINKIT_RANDOM_VALUE_INSTANCES(KIND, T)                                                                         \
  KIND template platform::syntax::T platform::syntax::testing::RandomValueGenerator::make<platform::syntax::T>(int);   \
  KIND template int platform::syntax::testing::minimumDepth<platform::syntax::T>();                                    \
  KIND template platform::syntax::testing::detail::MinimumDepth::Probe                                                 \
  platform::syntax::testing::detail::MinimumDepth::probe<platform::syntax::T>();                                       \
  KIND template int platform::syntax::testing::valueDepth<platform::syntax::T>(const platform::syntax::T&);

#define BINKIT_DECLARE_RANDOM_VALUES(T) BINKIT_RANDOM_VALUE_INSTANCES(extern, T)
BINKIT_SYNTAX_TYPES(BINKIT_DECLARE_RANDOM_VALUES)
#undef BINKIT_DECLARE_RANDOM_VALUES

// In a family's translation unit: compiles the instances of one type.
#define BINKIT_COMPILE_RANDOM_VALUES(T) BINKIT_RANDOM_VALUE_INSTANCES(, T)
