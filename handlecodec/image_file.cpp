#include "handlecodec/image_file.h"

#include <limits>
#include <new>
#include <string>

#include "handlecodec/library_errors.h"
#include "platform/base/binary_file.h"

namespace handlecodec {

namespace {

using platform::base::BinaryFile;
using platform::base::FileMode;

BinHandle load(BinaryFile& file, Int n) {
  if (n < 0) throw NegativeSizeError(n);
  BinBuffer buffer = std::make_shared_for_overwrite<Byte[]>(static_cast<std::size_t>(n));
  const std::size_t k = file.readFully({buffer.get(), static_cast<std::size_t>(n)});
  if (k != static_cast<std::size_t>(n))
    throw platform::base::ErrorCall("Binary.readBinMem: only read " + std::to_string(k) + " bytes",
                                    "handlecodec.readBinMem");
  return dataHandle(BinData{n, std::move(buffer), n});
}

} // namespace

void writeBinMem(const BinHandle& h, const std::filesystem::path& path) {
  platform::base::withBinaryFile(path, FileMode::Write, [&h](BinaryFile& file) {
    file.writeAll({h.data(), static_cast<std::size_t>(h.cursor())});
  });
}

BinHandle readBinMem(const std::filesystem::path& path) {
  return platform::base::withBinaryFile(path, FileMode::Read, [](BinaryFile& file) {
    const std::int64_t size = file.size();
    if (size > std::numeric_limits<Int>::max())
      throw platform::base::ErrorCall("handlecodec.readBinMem: size exceeds the largest Int", "handlecodec.readBinMem");
    return load(file, static_cast<Int>(size));
  });
}

std::optional<BinHandle> readBinMemN(Int n, const std::filesystem::path& path) {
  return platform::base::withBinaryFile(path, FileMode::Read, [n](BinaryFile& file) -> std::optional<BinHandle> {
    if (file.size() < n) return std::nullopt;
    return load(file, n);
  });
}

} // namespace handlecodec
