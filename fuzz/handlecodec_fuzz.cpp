// Arbitrary bytes loaded as a handle, read by a fixed mix of the handle codec's readers. Each step
// takes an operation byte at the cursor and runs that reader; documented failures are caught and
// the walk goes on from wherever the cursor stands. Deferred values are forced at once or at the
// end, after later reads. The walk checks the handle's invariants and that reading never grows
// the buffer beyond one doubling (the one seek to the capacity that getAt may make).
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "handlecodec/handlecodec.h"

namespace {

using namespace handlecodec;

struct Walk {
  BinHandle& h;
  Int size;
  std::vector<std::function<void()>> pending;
};

template <const auto& Record> void read(Walk& w) { (void)Record.get(w.h); }
template <class T, bool Signed> void readLeb(Walk& w) { (void)(Signed ? getSLEB128<T>(w.h) : getULEB128<T>(w.h)); }

template <const auto& Record> void lazyNow(Walk& w) {
  const auto value = lazyGet(Record, w.h);
  (void)value.get();
}
template <const auto& Record> void lazyLater(Walk& w) {
  const auto value = lazyGet(Record, w.h);
  w.pending.emplace_back([value] { (void)value.get(); });
}
void lazyMaybe(Walk& w) {
  const auto value = lazyGetMaybe(binaryChar, w.h);
  if (value) w.pending.emplace_back([value] { (void)value->get(); });
}
void forward(Walk& w) {
  (void)forwardGet(w.h, [&w] { return binaryInt.get(w.h); });
}
// A position within the loaded bytes, read through a cursor of its own.
void at(Walk& w) {
  const std::uint32_t raw = static_cast<std::uint32_t>(binaryBin<Word>.get(w.h).offset);
  BinHandle reader = w.h.withOwnCursor();
  (void)getAt(binaryWord64, reader,
              Bin<std::uint64_t>{static_cast<Int>(raw % (static_cast<std::uint32_t>(w.size) + 1))});
}

using Step = void (*)(Walk&);
const Step steps[] = {
    &read<binaryWord8>,
    &read<binaryWord16>,
    &read<binaryWord32>,
    &read<binaryWord64>,
    &read<binaryInt8>,
    &read<binaryInt16>,
    &read<binaryInt32>,
    &read<binaryInt64>,
    &read<binaryInt>,
    &read<binaryChar>,
    &read<binaryFingerprint>,
    &read<binaryFixedLengthEncoding<std::uint8_t>>,
    &read<binaryFixedLengthEncoding<std::uint16_t>>,
    &read<binaryFixedLengthEncoding<std::uint32_t>>,
    &read<binaryFixedLengthEncoding<std::uint64_t>>,
    &read<binaryBin<int>>,
    &readLeb<std::uint16_t, false>,
    &readLeb<std::uint32_t, false>,
    &readLeb<std::uint64_t, false>,
    &readLeb<std::int16_t, false>,
    &readLeb<std::int32_t, false>,
    &readLeb<std::int64_t, false>,
    &readLeb<std::uint16_t, true>,
    &readLeb<std::uint32_t, true>,
    &readLeb<std::uint64_t, true>,
    &readLeb<std::int16_t, true>,
    &readLeb<std::int32_t, true>,
    &readLeb<std::int64_t, true>,
    &lazyNow<binaryWord64>,
    &lazyLater<binaryInt>,
    &lazyLater<binaryFingerprint>,
    &lazyMaybe,
    &forward,
    &at,
};
constexpr std::size_t stepCount = sizeof(steps) / sizeof(steps[0]);

template <class Action> bool guarded(Action&& action) {
  try {
    action();
    return true;
  } catch (const platform::base::IOError& e) {
    if (e.kind() != platform::base::IOErrorKind::EndOfFile || e.location() != "binaryfront.getPrim") std::abort();
  } catch (const platform::base::Panic& p) {
    if (p.message() != "seekBinNoExpand: seek out of range") std::abort();
  } catch (const CharRangeError&) {
  }
  return false;
}

void checkInvariants(const Walk& w) {
  const BinHandle& h = w.h;
  if (h.cursor() < 0 || h.cursor() > h.capacity()) std::abort();
  if (h.capacity() != w.size && h.capacity() != 2 * w.size && !(w.size == 0 && h.capacity() == 1)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every step is linear in the bytes it consumes, so inputs of a few MB (-max_len) stay quick.
  if (size > (1u << 23)) return 0;
  const platform::bytes::ByteString bytes(std::span<const std::uint8_t>(data, size));
  BinHandle h = unsafeUnpackBinBuffer(bytes);
  Walk walk{h, static_cast<Int>(size), {}};
  for (std::size_t budget = 4 * size + 16; budget != 0; --budget) {
    Byte op = 0;
    if (!guarded([&] { op = getByte(h); })) break;
    (void)guarded([&] { steps[op % stepCount](walk); });
    checkInvariants(walk);
  }
  for (const auto& force : walk.pending) {
    (void)guarded(force);
    checkInvariants(walk);
  }
  return 0;
}
