#include "handlecodec/records/byte_strings.h"

#include "handlecodec/library_errors.h"
#include "handlecodec/records/int_form.h"
#include "platform/base/errors.h"

#include <cstring>
#include <memory>

namespace handlecodec {

void putBytes(BinHandle& h, std::span<const Byte> bytes) {
  const std::size_t n = bytes.size();
  Byte length[maxCountFormBytes];
  const std::size_t k = encodeCountForm(n, length);
  // The source may be the handle's own bytes (through withBinBuffer or handleData), even bytes
  // the length or the copy now covers: the payload is moved first, overlap allowed, and the
  // length stored after it.
  Byte* at;
  ConstBinBuffer replaced;
  if (h.writeFits(k + n)) {
    at = h.writeBytesWithin(k + n);
  } else {
    // The length's run and the bytes' run, growing as two writes do. A source inside the buffer
    // growth replaces stays alive until it is copied.
    replaced = h.buffer();
    (void)h.writeBytes(k);
    at = h.writeBytes(n) - k;
  }
  if (n != 0) std::memmove(at + k, bytes.data(), n);
  std::memcpy(at, length, k);
}

Int getBytesLength(BinHandle& h) {
  const Int n = getIntForm(h);
  if (n < 0) throw NegativeSizeError(n);
  if (static_cast<std::size_t>(n) > remainingBytes(h)) throwEndOfInput();
  return n;
}

void putBS(BinHandle& h, const platform::bytes::ByteString& bytes) { putBytes(h, bytes.span()); }

void putFS(BinHandle& h, const platform::compiler::FastString& s) { putBytes(h, s.bytes()); }

namespace detail {

platform::bytes::ByteString getByteString(BinHandle& h) {
  const auto n = static_cast<std::size_t>(getBytesLength(h));
  const Byte* source = h.readBytes(n);
  // The empty string needs no storage: a stream of empty strings costs no allocation each.
  if (n == 0) return platform::bytes::ByteString();
  return platform::bytes::ByteString::create(n, [&](Byte* out) { std::memcpy(out, source, n); });
}

void putBinData(BinHandle& h, const BinData& block) {
  if (!block.valid())
    throw platform::base::ErrorCall("handlecodec.putBinData: block size " + std::to_string(block.size) +
                                        " is outside its buffer of " + std::to_string(block.bufferSize) + " bytes",
                                    "handlecodec.putBinData");
  putBytes(h, {block.buffer.get(), static_cast<std::size_t>(block.size)});
}

BinData getBinData(BinHandle& h) {
  const Int n = getBytesLength(h);
  const Byte* source = h.readBytes(static_cast<std::size_t>(n));
  if (n == 0) return BinData{};
  BinBuffer buffer = std::make_shared_for_overwrite<Byte[]>(static_cast<std::size_t>(n));
  std::memcpy(buffer.get(), source, static_cast<std::size_t>(n));
  return BinData{n, std::move(buffer), n};
}

} // namespace detail
} // namespace handlecodec
