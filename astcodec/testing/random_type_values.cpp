// The random value generator's instances for the type family.
#include "astcodec/testing/random_values.h"

#define ASTCODEC_RANDOM_VALUES_DEFINE(T) ASTCODEC_RANDOM_VALUES(T, )
ASTCODEC_TYPE_TYPES(ASTCODEC_RANDOM_VALUES_DEFINE)
