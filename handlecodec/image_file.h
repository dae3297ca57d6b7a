#pragma once
// Memory image files: the bytes [0, cursor) of a handle, with no header.

#include <filesystem>
#include <optional>

#include "handlecodec/bin_handle.h"

namespace platform::base {
class BinaryFile;
}

namespace handlecodec {

// Saves the bytes before the cursor; the handle is not changed. Of a cursor past the capacity,
// the bytes past the capacity are saved as zeros. A failed write or close is an IOError naming
// the file.
void writeBinMem(const BinHandle& h, const std::filesystem::path& path);
// Loads the whole file into a new handle at cursor 0 with capacity = the file's length. A regular
// file is read for the size the system reports; reading fewer bytes is the ErrorCall
// "Binary.readBinMem: only read <k> bytes". A file that reports size 0
// (kernel files) or none (pipes, sockets) is read to its end. Contents of 2^31 bytes or more are
// the ErrorCall "handlecodec.readBinMem: size exceeds the largest Int". Devices, which may never
// end (/dev/zero), are refused with an IOError naming the file.
BinHandle readBinMem(const std::filesystem::path& path);
// Loads the first n bytes; nothing when the file is shorter. A file of unknown size (as above,
// devices included) is read for at most n bytes. A negative n is NegativeSizeError.
std::optional<BinHandle> readBinMemN(Int n, const std::filesystem::path& path);

namespace image_detail {
// The load step of both: a handle over the next n bytes of a file that should hold them; fewer is
// the ErrorCall above, a negative n NegativeSizeError.
BinHandle loadKnownSize(platform::base::BinaryFile& file, Int n);
} // namespace image_detail

} // namespace handlecodec
