#pragma once
// Helpers of the handle codec tests: the bytes a handle holds or a record writes, handles over
// given bytes, and checks of the failure kinds.

#include "handlecodec/handlecodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace handlecodec::testing {

using Bytes = std::vector<Byte>;

// The bytes before the cursor.
inline Bytes written(const BinHandle& h) { return Bytes(h.data(), h.data() + h.cursor()); }

inline Bytes bytesWritten(const std::function<void(BinHandle&)>& write, Int capacity = 64) {
  BinHandle h = openBinMem(capacity);
  write(h);
  return written(h);
}

template <class T> Bytes encode(const Binary<T>& record, const T& x, BinHandle h = openBinMem(8)) {
  record.put_(h, x);
  return written(h);
}

inline BinHandle handleOver(const Bytes& bytes) {
  return unsafeUnpackBinBuffer(platform::bytes::ByteString(std::span<const Byte>(bytes)));
}

// Reads one value from `bytes`, through the handle that `prepare` (when given) makes of a handle
// over them, and checks that the read consumed all of them.
template <class T>
T decodeAll(const Binary<T>& record, const Bytes& bytes, BinHandle (*prepare)(const BinHandle&) = nullptr) {
  BinHandle h = prepare ? prepare(handleOver(bytes)) : handleOver(bytes);
  T x = record.get(h);
  EXPECT_EQ(h.cursor(), static_cast<Int>(bytes.size()));
  return x;
}

// Runs `action`, expecting the shared end-of-input error.
inline void expectEndOfInput(const std::function<void()>& action) {
  try {
    action();
    ADD_FAILURE() << "no end-of-input error";
  } catch (const platform::base::IOError& e) {
    EXPECT_EQ(e.kind(), platform::base::IOErrorKind::EndOfFile);
    EXPECT_EQ(e.location(), "binaryfront.getPrim");
    EXPECT_EQ(e.description(), "");
    EXPECT_FALSE(e.fileName().has_value());
  }
}

inline void expectPanic(const std::string& message, const std::function<void()>& action) {
  try {
    action();
    ADD_FAILURE() << "no panic, expected " << message;
  } catch (const platform::base::Panic& e) {
    EXPECT_EQ(e.message(), message);
  }
}

// String hooks that write an interned string in full, as putFS does, and read it back: the
// stand-in "H" of a string for tests that need no table.
inline UserData inlineStrings() {
  UserData data = newWriteState({}, {}, [](BinHandle& h, const platform::compiler::FastString& s) { putFS(h, s); });
  data.ud_get_fs = [](BinHandle& h) {
    const auto n = static_cast<std::size_t>(getBytesLength(h));
    return platform::compiler::mkFastStringBytes(h.readBytes(n), n);
  };
  return data;
}

inline BinHandle withInlineStrings(const BinHandle& h) { return setUserData(h, inlineStrings()); }

} // namespace handlecodec::testing
