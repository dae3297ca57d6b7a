#pragma once
// The syntax-tree types: every type of the tree as a value type following the reflection
// interface of reflection.h, with equality and a printed form.

#include "platform/syntax/box.h"          // IWYU pragma: export
#include "platform/syntax/constructors.h" // IWYU pragma: export
#include "platform/syntax/declarations.h" // IWYU pragma: export
#include "platform/syntax/expressions.h"  // IWYU pragma: export
#include "platform/syntax/info.h"         // IWYU pragma: export
#include "platform/syntax/literals.h"     // IWYU pragma: export
#include "platform/syntax/names.h"        // IWYU pragma: export
#include "platform/syntax/patterns.h"     // IWYU pragma: export
#include "platform/syntax/printing.h"     // IWYU pragma: export
#include "platform/syntax/raw_bytes.h"    // IWYU pragma: export
#include "platform/syntax/reflection.h"   // IWYU pragma: export
#include "platform/syntax/scalars.h"      // IWYU pragma: export
#include "platform/syntax/serialized.h"   // IWYU pragma: export
#include "platform/syntax/small_types.h"  // IWYU pragma: export
#include "platform/syntax/types.h"        // IWYU pragma: export
