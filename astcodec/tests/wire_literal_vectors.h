/*
 * Two functions hand out tables that pair a value with the hex text of its encoding, tag byte
 * first. Each table is a function-local static, built on the first call and returned by const
 * reference, so callers share one copy and can join a holder's tag to the front of the text to
 * check the same literal inside another value. Rows stand in tag order.
 */
#pragma once
// Byte vectors of every constructor of Lit and TyLit, shared by the tests of the literals alone
// and of the literals inside expressions, patterns and types.

#include <utility>
#include <vector>

#include "platform/syntax/syntax.h"
#include "platform/testing/wire_vectors.h"

namespace astcodec::testing {

inline const platform::testing::Rows<platform::syntax::Lit>& literalVectors() {
  using namespace platform::syntax;
  // The bytes 61 62 63 seen from offset 1: the block 62 63.
  static const Bytes blockOfTwo(platform::bytes::ByteString({0x61, 0x62, 0x63}), 1, 2);
  // An integer outside the signed 32-bit range takes the long form: 2147483648 is form byte 01,
  // sign 01, an eight-byte count of 4, then its magnitude with the least significant byte first,
  // 00 00 00 80. A block row lists only its window, so nine stored bytes seen from offset 5 for 3
  // give 01 02 03.
  static const platform::testing::Rows<Lit> vectors{
      {Lit_0{U'A'}, "00 41"},
      {Lit_0{0x20AC}, "00 E2 82 AC"},
      {Lit_1{""}, "01 0000000000000000"},
      {Lit_1{"\xc3\xa9"}, "01 0000000000000001 C3 A9"},
      {Lit_2{Integer(5)}, "02 00 00000005"},
      {Lit_2{Integer::fromString("2147483648")}, "02 01 01 0000000000000004 00000080"},
      {Lit_3{Rational(1, 3)}, "03 00 00000001 00 00000003"},
      {Lit_3{Rational(-5, 2)}, "03 00 FFFFFFFB 00 00000002"},
      {Lit_4{Integer(-1)}, "04 00 FFFFFFFF"},
      {Lit_5{Integer(7)}, "05 00 00000007"},
      {Lit_5{Integer(0)}, "05 00 00000000"},
      {Lit_6{Rational(0, 1)}, "06 00 00000000 00 00000001"},
      {Lit_7{Rational(1, 2)}, "07 00 00000001 00 00000002"},
      {Lit_8{{}}, "08 0000000000000000"},
      {Lit_8{{0x01, 0xFF}}, "08 0000000000000002 01 FF"},
      {Lit_9{blockOfTwo}, "09 0000000000000002 62 63"},
      {Lit_9{Bytes(platform::bytes::ByteString({9, 9, 9, 9, 9, 1, 2, 3, 9}), 5, 3)}, "09 0000000000000003 01 02 03"},
      {Lit_10{U'A'}, "0A 41"},
      {Lit_10{0x10FFFF}, "0A F4 8F BF BF"},
  };
  return vectors;
}

inline const platform::testing::Rows<platform::syntax::TyLit>& typeLiteralVectors() {
  using namespace platform::syntax;
  static const platform::testing::Rows<TyLit> vectors{
      {TyLit_0{Integer(0)}, "00 00 00000000"},
      {TyLit_0{Integer::fromString("2147483648")}, "00 01 01 0000000000000004 00000080"},
      {TyLit_1{""}, "01 0000000000000000"},
      {TyLit_1{"ab"}, "01 0000000000000002 61 62"},
      {TyLit_2{U'a'}, "02 61"},
      {TyLit_2{0xE9}, "02 C3 A9"},
      {TyLit_2{0x20AC}, "02 E2 82 AC"},
      {TyLit_2{0x1F600}, "02 F0 9F 98 80"},
      {TyLit_2{0xD800}, "02 ED A0 80"}, // a surrogate, by the three-byte rule
  };
  return vectors;
}

} // namespace astcodec::testing
