#pragma once
// The codec records of the syntax-tree types: one stream record per type, usable by any runner of
// the stream framework (binaryfront::encode(astcodec::binaryExp, e)), and the record of binders
// over any flag type, made from the flag type's record.

#include "astcodec/core/limits.h"
#include "astcodec/core/records.h"
#include "platform/syntax/families.h"

namespace astcodec {

namespace syntax = platform::syntax;
using platform::stream::Binary;

// The record of each syntax-tree type T (platform/syntax/families.h), and the same record by the
// type's name: binaryExp is record<syntax::Exp>. binaryUnit, the unit flag of TyVarBndr<Unit>,
// writes no bytes.
template <class T> inline constexpr Binary<T> record = core::recordOf<T>();
#define ASTCODEC_NAME_RECORD(T) inline constexpr const Binary<syntax::T>& binary##T = record<syntax::T>;
BINKIT_SYNTAX_TYPES(ASTCODEC_NAME_RECORD)
#undef ASTCODEC_NAME_RECORD

// The record of TyVarBndr<Flag> whose flag is written and read by `FlagRecord` (a record of static
// storage): binaryTyVarBndr<binarySpecificity>() writes the bytes of binaryTyVarBndrSpecificity.
using core::binaryTyVarBndr;

} // namespace astcodec
