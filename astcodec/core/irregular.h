#pragma once
// The hand-written codecs: the few wire forms that follow no shape. This header is their one list;
// their bodies live with their family (astcodec/literals/).
//
// Whole types, used by the engine in place of its shape-driven code:
//   - Bytes: the framework's strict byte string (the block's size as 8 bytes big-endian, then its
//     bytes, taken from the block's own storage); read back as a block at offset 0 of the byte
//     string read.
//   - Serialized: the type representation through the framework's writer, then the byte list as
//     one strict byte string, no tag; read back in the same order.
//
// Field forms, used by the engine for fields of these types wherever they occur:
//   - Integer: from -2^31 to 2^31 - 1, byte 00 and the value as 4 bytes big-endian (the writer asks
//     for 5 free bytes); any other, byte 01, a sign byte (01 positive, FF negative), the magnitude's
//     byte count as 8 bytes big-endian (10 free bytes asked for the header) and the magnitude
//     bytes, least significant first (one free byte asked whenever the buffer is full). The reader
//     is lenient: any non-zero form byte selects the long form, any sign byte other than 01 means
//     negative, and a long form may hold any value. Input that ends inside the form byte, the
//     4-byte value or the sign byte fails with messages::notEnoughBytes.
//   - Rational: numerator, then denominator, written as held; read back as their quotient, in
//     lowest terms with a positive denominator. A zero denominator is no decoding failure: the
//     quotient is undefined, and every use of it (writing it back included) raises the
//     zero-denominator error.

#include "platform/bignum/bignum.h"
#include "platform/stream/stream.h"
#include "platform/syntax/syntax.h"

namespace astcodec::core {

using platform::bytes::BufferWriter;
using platform::stream::Reader;

// Whether the engine uses IrregularCodec<T> for the whole of T.
template <class T> inline constexpr bool irregular = false;

// Hand-written codec of a whole type; defined only for the types marked irregular.
template <class T> struct IrregularCodec;

template <> inline constexpr bool irregular<platform::syntax::Bytes> = true;
template <> struct IrregularCodec<platform::syntax::Bytes> {
  static void write(BufferWriter& w, const platform::syntax::Bytes& value);
  static void readInto(Reader& r, platform::syntax::Bytes& out);
};

template <> inline constexpr bool irregular<platform::syntax::Serialized> = true;
template <> struct IrregularCodec<platform::syntax::Serialized> {
  static void write(BufferWriter& w, const platform::syntax::Serialized& value);
  static void readInto(Reader& r, platform::syntax::Serialized& out);
};

void writeInteger(BufferWriter& w, const platform::bignum::Integer& v);
platform::bignum::Integer readInteger(Reader& r);

void writeFraction(BufferWriter& w, const platform::bignum::Rational& v);
platform::bignum::Rational readFraction(Reader& r);

} // namespace astcodec::core
