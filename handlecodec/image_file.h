#pragma once
// Memory image files: the bytes [0, cursor) of a handle, with no header.

#include <filesystem>
#include <optional>

#include "handlecodec/bin_handle.h"

namespace handlecodec {

// Saves the bytes before the cursor; the handle is not changed.
void writeBinMem(const BinHandle& h, const std::filesystem::path& path);
// Loads the whole file into a new handle at cursor 0 with capacity = the file's size. A file of
// 2^31 bytes or more is the ErrorCall "handlecodec.readBinMem: size exceeds the largest Int"; a
// short read is the ErrorCall "Binary.readBinMem: only read <k> bytes".
BinHandle readBinMem(const std::filesystem::path& path);
// Loads the first n bytes; nothing when the file is shorter. A negative n is
// NegativeSizeError.
std::optional<BinHandle> readBinMemN(Int n, const std::filesystem::path& path);

} // namespace handlecodec
