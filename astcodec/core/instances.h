#pragma once
// The engine is compiled once, in the library: each family's translation unit
// (astcodec/<family>/*instances.cpp, families as in platform/syntax/families.h) instantiates
// the engine's entry points and the record operations for its types, and every other
// translation unit sees the declarations below and calls those instances instead of compiling
// the engine again.

#include <span>
#include <vector>

#include "astcodec/core/stream_binding.h"
#include "platform/stream/binary.h"
#include "platform/syntax/families.h"

// The instances of one type: `extern template` to declare them, `template` to compile them.
#define ASTCODEC_ENGINE_INSTANCES(KIND, T)                                                                             \
  KIND template void astcodec::core::put<platform::syntax::T>(platform::bytes::BufferWriter&,                          \
                                                              const platform::syntax::T&);                             \
  KIND template void astcodec::core::checkWritable<platform::syntax::T>(const platform::syntax::T&);                   \
  KIND template void astcodec::core::checkWritable<platform::syntax::T>(const platform::syntax::T&, int&);             \
  KIND template void astcodec::core::readInto<platform::syntax::T>(platform::stream::Reader&, platform::syntax::T&);   \
  KIND template void astcodec::core::putList<platform::syntax::T>(platform::bytes::BufferWriter&,                      \
                                                                  std::span<const platform::syntax::T>);               \
  KIND template void astcodec::core::readList<platform::syntax::T>(platform::stream::Reader&,                          \
                                                                   std::vector<platform::syntax::T>&);                 \
  PLATFORM_STREAM_RECORD_INSTANCES(KIND, platform::syntax::T, platform::stream::Codec<platform::syntax::T>)

#define ASTCODEC_DECLARE_INSTANCES(T) ASTCODEC_ENGINE_INSTANCES(extern, T)
BINKIT_SYNTAX_TYPES(ASTCODEC_DECLARE_INSTANCES)
#undef ASTCODEC_DECLARE_INSTANCES

// In a family's translation unit, after engine.h: compiles the instances of one type.
#define ASTCODEC_COMPILE_INSTANCES(T) ASTCODEC_ENGINE_INSTANCES(, T)
