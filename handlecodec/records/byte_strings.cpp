#include "handlecodec/records/byte_strings.h"

#include "handlecodec/library_errors.h"
#include "handlecodec/records/int_form.h"
#include "platform/base/errors.h"

#include <cstring>
#include <memory>

namespace handlecodec {

void putBytes(BinHandle& h, std::span<const Byte> bytes) {
  const std::size_t n = bytes.size();
  if (n < 64) {
    // A length of one byte and the bytes, in one run: the same bytes, and the same capacity
    // after growth, as the two runs one after the other.
    Byte* p = h.writeBytes(1 + n);
    p[0] = static_cast<Byte>(n);
    if (n != 0) std::memcpy(p + 1, bytes.data(), n);
    return;
  }
  putCountForm(h, n);
  std::memcpy(h.writeBytes(n), bytes.data(), n);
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
