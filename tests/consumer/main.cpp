// Builds against the installed package: writes a value through a primitive and checks the bytes.
#include <cstdio>

#include "fixedprims/fixedprims.h"
#include "platform/bytes/bytes.h"

int main() {
  const auto bytes =
      platform::bytes::toLazyByteString(platform::bytes::primFixed(fixedprims::word32BE, 0x11223344)).toStrict();
  const bool ok = bytes == platform::bytes::ByteString{0x11, 0x22, 0x33, 0x44};
  std::puts(ok ? "consumer: ok" : "consumer: wrong bytes");
  return ok ? 0 : 1;
}
