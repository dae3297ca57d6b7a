// The random value generator compiled for the type family (see random_value_instances.h).
#include "platform/syntax/testing/random_value_instances.h"

BINKIT_SYNTAX_TYPE_TYPES(BINKIT_COMPILE_RANDOM_VALUES)
