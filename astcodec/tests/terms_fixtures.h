#pragma once
// Small values of the expression family and their bytes, written by hand from each constructor's tag and fields (not by
// the encoder): the parts that the wire vectors of expressions, patterns, statements, clauses, matches, bodies, guards
// and ranges are built from.

#include <string>

#include "astcodec/astcodec.h"
#include "platform/testing/wire_vectors.h"

namespace astcodec::testing::terms {

using namespace platform::syntax;
using platform::bytes::BufferRequest;
using platform::bytes::runScheduled;
using platform::testing::asksFor;
using platform::testing::bytesOf;
using platform::testing::countHex;
using platform::testing::differOnlyInTheTag;
using platform::testing::failsAt;
using platform::testing::failsAtEveryCut;
using platform::testing::hex;
using platform::testing::hexOf;
using platform::testing::pinsBytes;
using platform::testing::Reads;
namespace messages = platform::stream::messages;

inline const std::string c0 = countHex(0);
inline const std::string c1 = countHex(1);
inline const std::string c2 = countHex(2);

// The name "x" of flavour 0: its character count, 'x', the flavour's tag.
inline Name name() { return Name{OccName{"x"}, NameFlavour_0{}}; }
inline const std::string N = c1 + "78" + "00";

// Expression 28 with the empty string; expression 29 with the empty string; expression 28 with "a".
inline Exp exp() { return Exp(Exp_28{""}); }
inline const std::string E = "1c" + c0;
inline Exp exp29() { return Exp(Exp_29{""}); }
inline const std::string E29 = "1d" + c0;
inline Exp expA() { return Exp(Exp_28{"a"}); }
inline const std::string EA = "1c" + c1 + "61";

// Pattern 12, which has no fields.
inline Pat pat() { return Pat(Pat_12{}); }
inline const std::string P = "0c";

// Type 16 and type 17, both without fields.
inline Type type() { return Type(Type_16{}); }
inline const std::string T = "10";
inline Type type17() { return Type(Type_17{}); }
inline const std::string T17 = "11";

// Declaration 12 with no types.
inline Dec dec() { return Dec(Dec_12{}); }
inline const std::string D = "0c" + c0;

inline Stmt stmt() { return Stmt(Stmt_2{exp()}); }
inline const std::string S = "02" + E;

inline Guard guard() { return Guard(Guard_0{exp29()}); }
inline const std::string G = "00" + E29;

// A match and a clause whose body is the expression, without declarations.
inline Match match() { return Match{pat(), Body(Body_1{exp()}), {}}; }
inline const std::string M = P + "01" + E + c0;
inline Clause clause() { return Clause{{}, Body(Body_1{exp()}), {}}; }
inline const std::string C = c0 + "01" + E + c0;

// The reads the decoder makes of those bytes: a tag byte, a count, a character, in turn.
inline const Reads rTag{1};
inline const Reads rCount{8};
inline const Reads rN{8, 1, 1};
inline const Reads rE{1, 8}; // also E29 and D
inline const Reads rEA{1, 8, 1};
inline const Reads rS = rTag.then(rE); // also G

} // namespace astcodec::testing::terms
