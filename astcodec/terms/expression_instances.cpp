// The engine compiled for expressions, patterns and what they hold (see astcodec/core/instances.h).
#include "astcodec/core/engine.h"
#include "astcodec/core/instances.h"

BINKIT_SYNTAX_EXPRESSION_TYPES(ASTCODEC_COMPILE_INSTANCES)
