#pragma once
// Helpers of the handle codec tests: the bytes a writer produces, and handles over given bytes.

#include <functional>
#include <vector>

#include "handlecodec/handlecodec.h"

namespace handlecodec::testing {

inline std::vector<Byte> bytesWritten(const std::function<void(BinHandle&)>& write, Int capacity = 64) {
  BinHandle h = openBinMem(capacity);
  write(h);
  return std::vector<Byte>(h.data(), h.data() + h.cursor());
}

inline BinHandle handleOver(const std::vector<Byte>& bytes) {
  return unsafeUnpackBinBuffer(platform::bytes::ByteString(std::span<const Byte>(bytes)));
}

// Runs `action`, expecting the shared end-of-input error.
inline bool raisesEndOfInput(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::base::IOError& e) {
    return e.kind() == platform::base::IOErrorKind::EndOfFile && e.location() == "binaryfront.getPrim";
  }
  return false;
}

} // namespace handlecodec::testing
