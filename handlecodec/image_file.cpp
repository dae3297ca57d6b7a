#include "handlecodec/image_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "handlecodec/library_errors.h"
#include "platform/base/binary_file.h"

namespace handlecodec {

namespace {

using platform::base::BinaryFile;
using platform::base::FileKind;
using platform::base::FileMode;
using platform::base::IOError;
using platform::base::IOErrorKind;

constexpr std::size_t maxIntBytes = static_cast<std::size_t>(std::numeric_limits<Int>::max());

[[noreturn]] void tooLarge() {
  throw platform::base::ErrorCall("handlecodec.readBinMem: size exceeds the largest Int", "handlecodec.readBinMem");
}

// The bytes of a file read to its end, in chunks of growing size, so that memory stays at about
// twice what was read whatever the file turns out to hold.
class ChunksRead {
public:
  // Reads until the file ends or `limit` bytes have come.
  ChunksRead(BinaryFile& file, std::size_t limit) {
    constexpr std::size_t firstChunk = std::size_t{64} << 10;
    constexpr std::size_t largestChunk = std::size_t{64} << 20;
    for (std::size_t want = firstChunk; total_ < limit; want = std::min(2 * want, largestChunk)) {
      const std::size_t room = std::min(want, limit - total_);
      auto chunk = std::make_unique_for_overwrite<Byte[]>(room);
      const std::size_t got = file.readFully({chunk.get(), room});
      total_ += got;
      if (got > 0) chunks_.emplace_back(std::move(chunk), got);
      if (got < room) break;
    }
  }

  std::size_t size() const noexcept { return total_; }

  // A handle over the first n bytes (n <= size()) in one buffer of exactly n bytes.
  BinHandle handle(Int n) const {
    const auto want = static_cast<std::size_t>(n);
    BinBuffer buffer = std::make_shared_for_overwrite<Byte[]>(std::max<std::size_t>(want, 1));
    std::size_t at = 0;
    for (const auto& [bytes, size] : chunks_) {
      const std::size_t take = std::min(size, want - at);
      if (take > 0) std::memcpy(buffer.get() + at, bytes.get(), take);
      at += take;
    }
    return dataHandle(BinData{n, std::move(buffer), n});
  }

private:
  std::vector<std::pair<std::unique_ptr<Byte[]>, std::size_t>> chunks_;
  std::size_t total_ = 0;
};

// A file whose size the system reports can be trusted to hold that many bytes (or fewer, which is
// then a short read); one that reports 0 may hold more (kernel files such as /proc/self/status),
// and pipes and sockets tell nothing until their writer closes.
bool sizeIsKnown(const BinaryFile& file, FileKind kind) { return kind == FileKind::Regular && file.size() > 0; }

} // namespace

namespace image_detail {

BinHandle loadKnownSize(BinaryFile& file, Int n) {
  if (n < 0) throw NegativeSizeError(n);
  BinBuffer buffer = std::make_shared_for_overwrite<Byte[]>(static_cast<std::size_t>(n));
  const std::size_t k = file.readFully({buffer.get(), static_cast<std::size_t>(n)});
  if (k != static_cast<std::size_t>(n))
    throw platform::base::ErrorCall("Binary.readBinMem: only read " + std::to_string(k) + " bytes",
                                    "handlecodec.readBinMem");
  return dataHandle(BinData{n, std::move(buffer), n});
}

} // namespace image_detail

using image_detail::loadKnownSize;

void writeBinMem(const BinHandle& h, const std::filesystem::path& path) {
  platform::base::withBinaryFile(path, FileMode::Write, [&h](BinaryFile& file) {
    const Int inBuffer = std::min(h.cursor(), h.capacity());
    file.writeAll({h.data(), static_cast<std::size_t>(inBuffer)});
    // A cursor past the capacity: the bytes there are zero, as growth would make them; the handle
    // is left as it is.
    static constexpr Byte zeros[4096] = {};
    for (Int left = h.cursor() - inBuffer; left > 0; left -= static_cast<Int>(sizeof zeros))
      file.writeAll({zeros, std::min(sizeof zeros, static_cast<std::size_t>(left))});
    file.close();
  });
}

BinHandle readBinMem(const std::filesystem::path& path) {
  return platform::base::withBinaryFile(path, FileMode::Read, [](BinaryFile& file) {
    const FileKind kind = file.kind();
    if (sizeIsKnown(file, kind)) {
      const std::int64_t size = file.size();
      if (size > static_cast<std::int64_t>(maxIntBytes)) tooLarge();
      return loadKnownSize(file, static_cast<Int>(size));
    }
    // A device may never end (/dev/zero): nothing bounds it but the handle's limit, which would
    // take gigabytes of memory before failing.
    if (kind == FileKind::Device)
      throw IOError(IOErrorKind::InappropriateType, "handlecodec.readBinMem", "a device has no end to read to",
                    file.name());
    // One byte past the largest Int tells a file that is too large.
    const ChunksRead read(file, maxIntBytes + 1);
    if (read.size() > maxIntBytes) tooLarge();
    return read.handle(static_cast<Int>(read.size()));
  });
}

std::optional<BinHandle> readBinMemN(Int n, const std::filesystem::path& path) {
  return platform::base::withBinaryFile(path, FileMode::Read, [n](BinaryFile& file) -> std::optional<BinHandle> {
    const FileKind kind = file.kind();
    if (sizeIsKnown(file, kind) || n < 0) {
      if (file.size() < n) return std::nullopt;
      return loadKnownSize(file, n);
    }
    // Of a file of unknown size, at most n bytes are read, so that even a device is bounded.
    const ChunksRead read(file, static_cast<std::size_t>(n));
    if (read.size() < static_cast<std::size_t>(n)) return std::nullopt;
    return read.handle(n);
  });
}

} // namespace handlecodec
