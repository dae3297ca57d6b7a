// The engine compiled for the literal and name types (see astcodec/core/instances.h).
#include "astcodec/core/instances.h"
#include "astcodec/core/engine.h"

BINKIT_SYNTAX_LITERAL_TYPES(ASTCODEC_COMPILE_INSTANCES)
