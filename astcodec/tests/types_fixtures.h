#pragma once
// Small values of the type family and their bytes, written by hand from each constructor's tag and fields (not by the
// encoder): the parts that the wire vectors of types, binders, data constructors, foreign declarations and the small
// declaration parts are built from.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "astcodec/astcodec.h"
#include "platform/testing/wire_vectors.h"

namespace astcodec::testing::types {

using namespace platform::syntax;
using namespace astcodec;
using platform::bytes::BufferRequest;
using platform::bytes::Builder;
using platform::bytes::runScheduled;
using platform::stream::messages::endOfInput;
using platform::stream::messages::invalidTag;
using platform::testing::asksFor;
using platform::testing::asksForRows;
using platform::testing::countHex;
using platform::testing::failsAt;
using platform::testing::failsAtEveryCut;
using platform::testing::hex;
using platform::testing::hexOf;
using platform::testing::pinsBytes;
using platform::testing::Reads;

using platform::testing::pinsRows;
using platform::testing::Row;

// What the record's put writes, and its putList, as hex texts.
template <class T> std::string putHex(const Binary<T>& record, const T& value) {
  return hex(platform::bytes::toLazyByteString(record.put(value)));
}
template <class T> std::string listHex(const Binary<T>& record, const std::vector<T>& values) {
  return hex(platform::bytes::toLazyByteString(record.putList(values)));
}

inline const std::string c0 = countHex(0);
inline const std::string c1 = countHex(1);
inline const std::string c2 = countHex(2);

// The name "a" of flavour 0: its character count, 'a', the flavour's tag.
inline Name name() { return Name{OccName{"a"}, NameFlavour_0{}}; }
inline const std::string N = c1 + "61" + "00";
// The name "b" of flavour 0.
inline Name nameB() { return Name{OccName{"b"}, NameFlavour_0{}}; }
inline const std::string NB = c1 + "62" + "00";

// Types 16 and 17, both without fields.
inline Type type() { return Type(Type_16{}); }
inline const std::string T = "10";
inline Type type17() { return Type(Type_17{}); }
inline const std::string T17 = "11";

// A strictness annotation: unpackedness 2, strictness 1.
inline Bang bang() { return Bang{SourceUnpackedness::SourceUnpack, SourceStrictness::SourceStrictness_1}; }
inline const std::string B = "0201";

// Binders of the name "a": flag Specificity, constructor 0 with InferredSpec; flag unit, constructor 1 over type 16.
inline TyVarBndr<Specificity> binderS() {
  return TyVarBndr<Specificity>(TyVarBndr_0<Specificity>{name(), Specificity::InferredSpec});
}
inline const std::string BS = "00" + N + "01";
inline TyVarBndr<Unit> binderU() { return TyVarBndr<Unit>(TyVarBndr_1<Unit>{name(), Unit{}, type()}); }
inline const std::string BU = "01" + N + T;

// The reads the decoder makes of those bytes: a name's count, character and flavour tag (N, NB); a binder's tag, its
// name, and its flag or type (BS, BU).
inline const Reads rN{8, 1, 1};
inline const Reads rBinder = Reads::of({{1}, rN, {1}});

} // namespace astcodec::testing::types
