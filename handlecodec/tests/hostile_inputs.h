#pragma once
// Hostile inputs of the handle codec's readers (counts that announce far more than the input
// holds, inputs of the smallest elements, deferred values), and the peak memory a reader takes
// over them in a child process under an address-space cap. The tests bound the figures; the
// benchmark program reports them.

#include "handlecodec/handlecodec.h"
#include "platform/testing/memory_limit.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

namespace handlecodec::testing {

using Bytes = std::vector<Byte>;

inline constexpr std::size_t mib = std::size_t{1} << 20;

// A reader of a counted form.
struct CountReader {
  const char* name;
  void (*read)(BinHandle&);
  Bytes firstElement; // where the first element's read stops: a length beyond the input
};

// A byte-string length of the largest Int: refused at once, as the input cannot hold it.
inline const Bytes overlongLength{0xFF, 0xFF, 0xFF, 0xFF, 0x07};

inline constexpr auto listOfByteStrings = binaryList<binaryByteString>;
inline constexpr auto mapOfByteStrings = binaryIntMap<binaryByteString>;

inline const CountReader countReaders[] = {
    {"list of byte strings", [](BinHandle& h) { (void)listOfByteStrings.get(h); }, overlongLength},
    {"map of byte strings", [](BinHandle& h) { (void)mapOfByteStrings.get(h); },
     [] {
       Bytes keyThenLength{0x00};
       keyThenLength.insert(keyThenLength.end(), overlongLength.begin(), overlongLength.end());
       return keyThenLength;
     }()},
    {"dictionary", [](BinHandle& h) { (void)getDictionary(h); }, overlongLength},
};

// The largest Int as a count (FF FF FF FF 07), the reader's first element, then `size` bytes of
// FF: the read ends with the end-of-input error in the first element, so only the up-front
// reservation could take memory.
inline BinHandle hostileInput(const CountReader& reader, std::size_t size) {
  Bytes head{0xFF, 0xFF, 0xFF, 0xFF, 0x07};
  head.insert(head.end(), reader.firstElement.begin(), reader.firstElement.end());
  BinHandle h = openBinMem(static_cast<Int>(head.size() + size));
  std::memcpy(h.writableData(), head.data(), head.size());
  std::memset(h.writableData() + head.size(), 0xFF, size);
  return h;
}

// The reader over the hostile input of `size` bytes, in a child with room for the input itself
// and 64 MiB more.
inline platform::testing::ChildOutcome readHostileCount(const CountReader& reader, std::size_t size) {
  return platform::testing::runWithMemoryLimit(size + 64 * mib, [&] {
    BinHandle h = hostileInput(reader, size);
    reader.read(h);
  });
}

// Peak memory of a reader over n bytes, as a multiple of n: the size of the C++ values the
// smallest elements become (an empty list in one byte is a 24-byte vector), with the growth of
// their containers on top. Inputs are a count and then that many copies of the smallest element.
// The worst are lists of lists of values that take no bytes (256 units from two bytes; 36 seven-
// unit tuples from one) and deferred values (a shared state from a 4-byte slot).
struct SmallestElements {
  const char* name;
  void (*read)(BinHandle&);
  Bytes element;
  // For elements that hold their own offset: the element at an offset, in place of `element`.
  Bytes (*elementAt)(Int offset) = nullptr;
  double bound = 64;
  // Large enough that the figure does not depend on it; the costliest values take less.
  std::size_t inputBytes = mib;
};

// Deferred bytes as list elements: each element is a slot and the one byte after it. The reads
// count the deferred values they make.
inline std::atomic<int> deferredBytesMade{0};

inline void putDeferredByte(BinHandle& h, const Lazy<Byte>& x) { lazyPut(binaryWord8, h, x.get()); }

inline Lazy<Byte> getDeferredByte(BinHandle& h) {
  Lazy<Byte> x = lazyGet(binaryWord8, h);
  ++deferredBytesMade;
  return x;
}

inline constexpr Binary<Lazy<Byte>> binaryDeferredByte =
    recordFromPut_<Lazy<Byte>, &putDeferredByte, &getDeferredByte>();
inline constexpr auto deferredBytes = binaryList<binaryDeferredByte>;

// A deferred byte of no bytes: a slot holding the offset right after it.
inline Bytes slotEndingAtItsEnd(Int offset) {
  const auto end = static_cast<std::uint32_t>(offset + 4);
  return {static_cast<Byte>(end >> 24), static_cast<Byte>(end >> 16), static_cast<Byte>(end >> 8),
          static_cast<Byte>(end)};
}

inline constexpr auto unitLists = binaryList<binaryList<binaryUnit>>;
inline constexpr auto units7Lists = binaryList<
    binaryList<binaryTuple<binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit>>>;

inline constexpr auto listsOfBytes = binaryList<binaryList<binaryWord8>>;
inline constexpr auto blocks = binaryList<binaryBinData>;
inline constexpr auto integers = binaryList<binaryInteger>;
inline constexpr auto maybeLists = binaryList<binaryMaybe<binaryList<binaryWord8>>>;

inline const SmallestElements smallestElementInputs[] = {
    {"list of byte lists", [](BinHandle& h) { (void)listsOfBytes.get(h); }, {0x00}},
    {"list of byte strings", [](BinHandle& h) { (void)listOfByteStrings.get(h); }, {0x00}},
    {"list of sized blocks", [](BinHandle& h) { (void)blocks.get(h); }, {0x00}},
    {"list of integers", [](BinHandle& h) { (void)integers.get(h); }, {0x00, 0x00}},
    {"list of optional lists", [](BinHandle& h) { (void)maybeLists.get(h); }, {0x00}},
    {"map of byte strings", [](BinHandle& h) { (void)mapOfByteStrings.get(h); }, {0x00, 0x00}},
    {"dictionary", [](BinHandle& h) { (void)getDictionary(h); }, {0x00}},
    {"list of unit lists", [](BinHandle& h) { (void)unitLists.get(h); }, {0x80, 0x02}, nullptr, 160, mib / 4},
    {"list of 7-unit lists", [](BinHandle& h) { (void)units7Lists.get(h); }, {0x24}, nullptr, 320, mib / 4},
    {"list of deferred values",
     [](BinHandle& h) { (void)deferredBytes.get(h); },
     {0, 0, 0, 0},
     &slotEndingAtItsEnd,
     48},
};

// The reader over its input of smallest elements, in a child capped at 2 GiB. The input is made
// before the child starts, so that it is not counted as the reader's.
inline platform::testing::ChildOutcome readSmallestElements(const SmallestElements& r) {
  const std::size_t count = r.inputBytes / r.element.size();
  BinHandle input = openBinMem(static_cast<Int>(r.inputBytes + 8));
  putCountForm(input, count);
  for (std::size_t i = 0; i < count; ++i) {
    const Bytes& element = r.elementAt ? r.elementAt(input.cursor()) : r.element;
    std::memcpy(input.writeBytes(element.size()), element.data(), element.size());
  }
  return platform::testing::runWithMemoryLimit(2048 * mib, [&] {
    BinHandle h = input.withOwnCursor();
    r.read(h);
  });
}

// Peak memory over input size.
inline double peakPerInputByte(const platform::testing::ChildOutcome& outcome, std::size_t inputBytes) {
  return static_cast<double>(outcome.addedBytes()) / static_cast<double>(inputBytes);
}

} // namespace handlecodec::testing
