#pragma once
// The in-memory entry points: a value to a lazy byte string and back. Each takes the codec record
// first. Decoding starts at offset 0 with no input; the reader pulls the input's chunks in order.

#include "platform/bytes/chunked_output.h"
#include "platform/bytes/lazy_byte_string.h"
#include "platform/stream/binary.h"
#include "platform/stream/runner.h"

namespace binaryfront {

using platform::bytes::LazyByteString;
using platform::stream::Binary;

// The value's encoding, in chunks of the byte-string layer's sizes.
template <class T> LazyByteString encode(const Binary<T>& record, const T& value) {
  return platform::bytes::toLazyByteStringWith(
      platform::bytes::smallChunkSize, platform::bytes::defaultChunkSize,
      [&](platform::bytes::BufferWriter& w) { platform::stream::writeThrough(record, w, value); });
}

// The decoded value; a failure raises platform::base::ErrorCall (the runner's message, with the
// offset in it). Bytes after the value are ignored.
template <class T> T decode(const Binary<T>& record, const LazyByteString& input) {
  return platform::stream::runGet(record, input);
}

// The runner's failure-or-success value, unchanged.
template <class T>
platform::stream::DecodeResult<T> decodeOrFail(const Binary<T>& record, const LazyByteString& input) {
  return platform::stream::runGetOrFail(record, input);
}

} // namespace binaryfront
