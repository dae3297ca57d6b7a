#pragma once
// Byte strings and sized byte blocks: a length in the `Int` form, then the raw bytes, moved with
// one bulk copy each way. A read refuses a negative length (NegativeSizeError) and a length past
// the capacity (end-of-input error) before it allocates, with the cursor just after the length.

#include "handlecodec/bin_handle.h"
#include "handlecodec/binary.h"
#include "platform/bytes/byte_string.h"
#include "platform/compiler/fast_string.h"

#include <span>

namespace handlecodec {

// The length-prefixed form of `bytes`.
void putBytes(BinHandle& h, std::span<const Byte> bytes);
// Reads the length of a length-prefixed run and checks it against the input; the run's bytes
// then follow at the cursor, not yet consumed.
Int getBytesLength(BinHandle& h);

void putBS(BinHandle& h, const platform::bytes::ByteString& bytes);
// The whole bytes of an interned string, without the user-data hooks.
void putFS(BinHandle& h, const platform::compiler::FastString& s);

namespace detail {
inline void putByteString(BinHandle& h, const platform::bytes::ByteString& bytes) { putBS(h, bytes); }
// A new byte string owning a copy of its bytes.
platform::bytes::ByteString getByteString(BinHandle& h);
// A block whose size is negative or larger than its buffer is refused with an ErrorCall before
// anything is written.
void putBinData(BinHandle& h, const BinData& block);
// A new block owning a fresh buffer of exactly its size.
BinData getBinData(BinHandle& h);
} // namespace detail

inline constexpr Binary<platform::bytes::ByteString> binaryByteString =
    recordFromPut_<platform::bytes::ByteString, &detail::putByteString, &detail::getByteString, Writes::bytes>();
inline constexpr Binary<BinData> binaryBinData =
    recordFromPut_<BinData, &detail::putBinData, &detail::getBinData, Writes::bytes>();

} // namespace handlecodec
