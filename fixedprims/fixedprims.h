#pragma once
// Umbrella header of fixedprims: the 28 fixed-size builder primitives.
#include "fixedprims/fixed_prim.h"
#include "fixedprims/primitives.h"
