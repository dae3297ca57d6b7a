#pragma once
// The test kit shared by tests, fuzz targets and benchmarks: hexadecimal byte text, inputs split into chunks, and runs of
// writers under drivers that record every buffer request.

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes/bytes.h"
#include "platform/stream/stream.h"

namespace platform::testing {

using platform::bytes::BufferWriter;
using platform::bytes::Byte;
using platform::bytes::LazyByteString;

// "00 ff 1A" -> {0x00, 0xff, 0x1a}; spaces are optional.
inline std::vector<Byte> bytesOf(std::string_view hex) {
  std::vector<Byte> out;
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits.push_back(c);
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<Byte>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::vector<Byte> flat(const LazyByteString& bytes) {
  const auto strict = bytes.toStrict();
  return {strict.begin(), strict.end()};
}

inline std::string hex(const std::vector<Byte>& bytes) { return platform::bytes::toHex(bytes); }
inline std::string hex(const LazyByteString& bytes) { return hex(flat(bytes)); }

// The input as the given chunks (empty chunks are dropped by the lazy byte string).
inline LazyByteString chunked(const std::vector<std::vector<Byte>>& chunks) {
  LazyByteString out;
  for (const auto& c : chunks) out.append(platform::bytes::ByteString(c));
  return out;
}

inline LazyByteString whole(const std::vector<Byte>& bytes) { return chunked({bytes}); }

// Every way of cutting the bytes into two chunks, and the bytes one by one.
inline std::vector<LazyByteString> splits(const std::vector<Byte>& bytes) {
  std::vector<LazyByteString> out;
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
    out.push_back(chunked({{bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)},
                           {bytes.begin() + static_cast<std::ptrdiff_t>(cut), bytes.end()}}));
  std::vector<std::vector<Byte>> single;
  for (Byte b : bytes) single.push_back({b});
  out.push_back(chunked(single));
  return out;
}

// Runs `write` into one large buffer and returns the bytes.
inline std::vector<Byte> written(const std::function<void(BufferWriter&)>& write) {
  return flat(platform::bytes::runScheduled({1 << 20}, write).bytes);
}

} // namespace platform::testing
