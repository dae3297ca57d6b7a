#pragma once
// The terms group: patterns, expressions (with statements, guards, bodies, matches, clauses and
// ranges) and declarations hold each other, so they are defined together, in this order. Include
// this header, not its parts.

#include "platform/syntax/declarations.h" // IWYU pragma: export
#include "platform/syntax/expressions.h"  // IWYU pragma: export
#include "platform/syntax/patterns.h"     // IWYU pragma: export
