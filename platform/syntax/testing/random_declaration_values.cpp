// The random value generator compiled for the declaration family (see random_value_instances.h).
#include "platform/syntax/testing/random_value_instances.h"

BINKIT_SYNTAX_DECLARATION_TYPES(BINKIT_COMPILE_RANDOM_VALUES)
