// The engine compiled for declarations and what they hold (see astcodec/core/instances.h).
#include "astcodec/core/engine.h"
#include "astcodec/core/instances.h"

BINKIT_SYNTAX_DECLARATION_TYPES(ASTCODEC_COMPILE_INSTANCES)
