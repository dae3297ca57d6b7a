#pragma once
// The random value generator, compiled once per family in the astcodec_testing library: tests
// that generate syntax-tree values see these declarations and call those instances instead of
// compiling the generator again for every type.

#include "astcodec/core/instances.h"
#include "platform/syntax/testing/random_value.h"

#define ASTCODEC_RANDOM_VALUES(T, Keyword)                                                                             \
  Keyword template platform::syntax::T platform::syntax::testing::RandomValueGenerator::make<platform::syntax::T>(     \
      int);                                                                                                            \
  Keyword template int platform::syntax::testing::minimumDepth<platform::syntax::T>();

#define ASTCODEC_RANDOM_VALUES_EXTERN(T) ASTCODEC_RANDOM_VALUES(T, extern)
ASTCODEC_LITERAL_TYPES(ASTCODEC_RANDOM_VALUES_EXTERN)
ASTCODEC_TYPE_TYPES(ASTCODEC_RANDOM_VALUES_EXTERN)
ASTCODEC_TERM_TYPES(ASTCODEC_RANDOM_VALUES_EXTERN)
#undef ASTCODEC_RANDOM_VALUES_EXTERN
