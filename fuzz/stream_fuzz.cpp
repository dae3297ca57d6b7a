// Decodes arbitrary bytes as nested stream values. The first byte picks the shape; the rest is
// the input. Every outcome must be the same however the input is broken into chunks, and a
// decoded value must encode back to exactly the bytes it was read from, unless writing documents it
// as having no encoding.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "binaryfront/binaryfront.h"
#include "platform/stream/stream.h"
#include "unencodable.h"

namespace {

using namespace platform::stream;
using platform::bytes::Byte;
using platform::bytes::ByteString;
using platform::bytes::LazyByteString;

using Entries = std::vector<std::pair<std::string, std::optional<std::int64_t>>>;
using Mixed = std::tuple<std::vector<char32_t>, std::vector<bool>, ByteString, std::optional<TypeRep>>;
using Nested = std::vector<std::vector<std::pair<std::uint8_t, std::string>>>;

void check(bool ok) {
  if (!ok) std::abort();
}

// The input in small chunks: one byte per chunk over the first few KiB, where every break between
// two bytes is tried, then chunks of 1 to 61 bytes in turn, which still break fields at varied
// points (one chunk per byte of an MB input would cost far more than the decode it tests).
LazyByteString smallChunks(std::span<const Byte> bytes) {
  constexpr std::size_t everyByteUpTo = 4096;
  constexpr std::size_t longestChunk = 61;
  std::vector<ByteString> chunks;
  std::size_t next = 1;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t size = 1;
    if (at >= everyByteUpTo) {
      size = std::min(next, bytes.size() - at);
      next = next % longestChunk + 1;
    }
    chunks.emplace_back(bytes.subspan(at, size));
    at += size;
  }
  return LazyByteString(std::move(chunks));
}

template <class T> void run(std::span<const Byte> input) {
  constexpr Binary<T> record = binaryOf<T>();
  const auto whole = binaryfront::decodeOrFail(record, LazyByteString::fromBytes(input));
  const auto split = binaryfront::decodeOrFail(record, smallChunks(input));
  check(whole.index() == split.index());
  if (const auto* failure = std::get_if<0>(&whole)) {
    const auto& other = std::get<0>(split);
    check(failure->offset == other.offset && failure->message == other.message);
    check(failure->remaining == other.remaining);
    return;
  }
  const auto& done = std::get<1>(whole);
  check(done.offset == std::get<1>(split).offset && done.value == std::get<1>(split).value);
  const auto again = fuzz::encodeIfEncodable([&] { return binaryfront::encode(record, done.value); });
  if (!again) return;
  check(*again == LazyByteString::fromBytes(input.first(static_cast<std::size_t>(done.offset))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const Byte> input(data + 1, size - 1);
  switch (data[0] % 4) {
  case 0: run<Entries>(input); break;
  case 1: run<Mixed>(input); break;
  case 2: run<Nested>(input); break;
  default: run<TypeRep>(input); break;
  }
  return 0;
}
