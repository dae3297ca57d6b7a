#pragma once
// Arbitrary-precision integers and ratios.

#include "platform/bignum/integer.h"  // IWYU pragma: export
#include "platform/bignum/rational.h" // IWYU pragma: export
