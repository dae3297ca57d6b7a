#pragma once
// The machine integer types of the handle codec. Cursor, capacity, positions and sizes are the
// 32-bit machine integer `Int`; `Word` is its unsigned counterpart.

#include <cstdint>

namespace handlecodec {

using Int = std::int32_t;
using Word = std::uint32_t;
using Byte = std::uint8_t;

} // namespace handlecodec
