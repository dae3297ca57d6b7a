// The engine compiled for types, binders, data constructors and their annotations (see
// astcodec/core/instances.h).
#include "astcodec/core/instances.h"
#include "astcodec/core/engine.h"

BINKIT_SYNTAX_TYPE_TYPES(ASTCODEC_COMPILE_INSTANCES)
