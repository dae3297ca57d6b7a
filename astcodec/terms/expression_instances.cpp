// The engine compiled for expressions, patterns and what they hold (see astcodec/core/instances.h).
#include "astcodec/core/engine.h"
#include "astcodec/core/instances.h"

ASTCODEC_EXPRESSION_TYPES(ASTCODEC_COMPILE_INSTANCES)
