#pragma once
// The records of every syntax-tree type, for tests and fuzz targets that run over all of them:
// ASTCODEC_FOR_EACH_RECORD(F) calls F(T) for each type T of platform/syntax/families.h, in its
// order; astcodec::binary##T is the type's record.

#include "astcodec/astcodec.h"
#include "platform/syntax/families.h"

#define ASTCODEC_FOR_EACH_RECORD(F) BINKIT_SYNTAX_TYPES(F)
