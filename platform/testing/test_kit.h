#pragma once
// The test kit shared by tests, fuzz targets and benchmarks: hexadecimal byte text, inputs split into chunks, and runs
// of writers under drivers that record every buffer request.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bytes/bytes.h"
#include "platform/stream/stream.h"

namespace platform::testing {

using platform::bytes::BufferWriter;
using platform::bytes::Byte;
using platform::bytes::LazyByteString;

// "00 ff 1A" -> {0x00, 0xff, 0x1a}; spaces are optional.
std::vector<Byte> bytesOf(std::string_view hex);

std::vector<Byte> flat(const LazyByteString& bytes);

std::string hex(const std::vector<Byte>& bytes);
std::string hex(const LazyByteString& bytes);

// The input as the given chunks (empty chunks are dropped by the lazy byte string).
LazyByteString chunked(const std::vector<std::vector<Byte>>& chunks);

LazyByteString whole(const std::vector<Byte>& bytes);

// The bytes as chunks cut at the given offsets (ascending).
LazyByteString chunked(const std::vector<Byte>& bytes, const std::vector<std::size_t>& cuts);

// Every way to break `bytes`, named: one chunk, two chunks at every position, one byte per chunk.
std::vector<std::pair<std::string, LazyByteString>> everySplit(const std::vector<Byte>& bytes);

// The same splits, unnamed.
std::vector<LazyByteString> splits(const std::vector<Byte>& bytes);

std::vector<Byte> concat(std::vector<Byte> a, const std::vector<Byte>& b);

// The 8-byte big-endian form of a count, for building inputs.
std::vector<Byte> count8(std::int64_t n);

// Runs `write` into one large buffer and returns the bytes.
std::vector<Byte> written(const std::function<void(BufferWriter&)>& write);

// The message of the std::invalid_argument that `action` throws, or "no refusal" when it returns.
std::string refusalOf(const std::function<void()>& action);

} // namespace platform::testing
