#pragma once
// The syntax-tree types: every type of the tree as a value type following the reflection
// interface of syntax_reflection.h, with equality and a printed form.
//
// Naming rule. A constructor the tree's definition names keeps its name (`NoSig`, `KindSig`,
// `PrefixPatSyn`, `Unidir`...); every unnamed constructor is <Type>_<tag>, its tag being its
// declaration index (`Exp_7` is constructor 7 of `Exp`), and its fields are f<index> in
// declaration order (`Exp_7::f0`). Named fields keep their names (`Name::occName`). A sum is
// built from any of its constructors: `Exp e = Exp_7{Box<Exp>(Exp_28{"x"})};`, and compares with
// `==` and prints with `<<` (printing.h).
//
// Groups: the terms (patterns, expressions, declarations) hold each other and are defined together
// in terms.h; types.h and constructors.h hold the types and the data constructors.

#include "platform/syntax/box.h"               // IWYU pragma: export
#include "platform/syntax/constructors.h"      // IWYU pragma: export
#include "platform/syntax/info.h"              // IWYU pragma: export
#include "platform/syntax/literals.h"          // IWYU pragma: export
#include "platform/syntax/names.h"             // IWYU pragma: export
#include "platform/syntax/printing.h"          // IWYU pragma: export
#include "platform/syntax/raw_bytes.h"         // IWYU pragma: export
#include "platform/syntax/scalars.h"           // IWYU pragma: export
#include "platform/syntax/serialized.h"        // IWYU pragma: export
#include "platform/syntax/small_types.h"       // IWYU pragma: export
#include "platform/syntax/sum_defaults.h"      // IWYU pragma: export
#include "platform/syntax/syntax_reflection.h" // IWYU pragma: export
#include "platform/syntax/terms.h"             // IWYU pragma: export
#include "platform/syntax/types.h"             // IWYU pragma: export
