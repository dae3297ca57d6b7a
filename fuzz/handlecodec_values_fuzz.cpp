// Fuzz target for the handle codec's value readers: the first byte picks a reader, which then
// reads values from the rest of the input until it fails or the input ends. Every documented
// failure is caught; anything else (a crash, a sanitizer report, an undocumented exception, an
// allocation far beyond the input) is a finding.

#include "handlecodec/handlecodec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using namespace handlecodec;
using namespace platform::compiler;
using platform::bignum::Integer;

// Interned strings as their bytes, so that string-carrying readers have something to read.
UserData inlineStrings() {
  return newReadState(undef<GetNameHook>("get_name"), [](BinHandle& h) {
    const auto n = static_cast<std::size_t>(getBytesLength(h));
    return mkFastStringBytes(h.readBytes(n), n);
  });
}

// Touches an array's slots near both ends, as a user of the value would.
template <class A> void useArray(const A& a) {
  for (std::size_t slot = 0; slot < 4 && slot < static_cast<std::size_t>(a.size()); ++slot) {
    try {
      (void)a.at(slot);
    } catch (const UndefinedElementError&) {
    }
  }
  try {
    (void)a[a.upper()];
  } catch (const LibraryError&) {
  }
}

template <const auto& Record> void readAll(BinHandle& h) {
  for (int i = 0; i < 64 && h.cursor() < h.capacity(); ++i) (void)Record.get(h);
}

template <const auto& Record> void readArrays(BinHandle& h) {
  for (int i = 0; i < 64 && h.cursor() < h.capacity(); ++i) useArray(Record.get(h));
}

// Reads values and writes each back into a handle of its own, so that the writers of every
// container meet what the readers made. A writer must take whatever a reader made: its refusals
// (std::invalid_argument of lists of too many values of no bytes, ErrorCall of counts past the
// largest Int) are findings here, not ends of the input.
template <const auto& Record> void readAndWriteBack(BinHandle& h) {
  BinHandle out = openBinMem(1);
  for (int i = 0; i < 64 && h.cursor() < h.capacity(); ++i) Record.put_(out, Record.get(h));
}

// Reads a string table, then spans whose strings are indices into it.
void readDictionaryAndSpans(BinHandle& h) {
  const Dictionary dictionary = getDictionary(h);
  BinHandle reading = setUserData(h, newReadState(undef<GetNameHook>("get_name"), [dictionary](BinHandle& hh) {
                                    return getDictFastString(dictionary, hh);
                                  }));
  readAll<binaryBinLocated<binaryBinSrcSpan>>(reading);
}

constexpr auto& maybeWord8 = binaryMaybe<binaryWord8>;
constexpr auto& strictInt = binaryStrictMaybe<binaryInt>;
constexpr auto& eitherIntBool = binaryEither<binaryInt, binaryBool>;
constexpr auto& ratioInteger = binaryRatio<binaryInteger>;
constexpr auto& ratioInt = binaryRatio<binaryInt>;
constexpr auto& triple = binaryTuple<binaryWord8, binaryInt, binaryBool>;
constexpr auto& seven = binaryTuple<binaryUnit, binaryBool, binaryUnit, binaryWord8, binaryUnit, binaryInt, binaryUnit>;
constexpr auto& intList = binaryList<binaryInt>;
constexpr auto& unitList = binaryList<binaryUnit>;
constexpr auto& unitLists = binaryList<unitList>;
constexpr auto& nonEmpty = binaryNonEmpty<binaryWord8>;
constexpr auto& intSet = binarySet<binaryInt>;
constexpr auto& stringMap = binaryIntMap<binaryByteString>;
constexpr auto& intArray = binaryArray<binaryInt, binaryWord8>;
constexpr auto& unitArray = binaryArray<binaryWord8, binaryUnit>;
constexpr auto& locatedInteger = binaryBinLocated<binaryInteger>;
constexpr auto& boolArray = binaryArray<binaryInt, binaryBool>;
constexpr auto& boolList = binaryList<binaryBool>;
constexpr auto& boolSet = binarySet<binaryBool>;
constexpr auto& boolNonEmpty = binaryNonEmpty<binaryBool>;
constexpr auto& boolMap = binaryIntMap<binaryBool>;
constexpr auto& unitPairLists = binaryList<binaryList<binaryPair<binaryUnit, binaryUnit>>>;

void byteList(BinHandle& h) {
  for (int i = 0; i < 64 && h.cursor() < h.capacity(); ++i) (void)getByteList(h);
}

const std::vector<void (*)(BinHandle&)> readers = {
    &readAll<binaryBool>,
    &readAll<binaryUnit>,
    &readAll<maybeWord8>,
    &readAll<strictInt>,
    &readAll<eitherIntBool>,
    &readAll<ratioInteger>,
    &readAll<ratioInt>,
    &readAll<triple>,
    &readAll<seven>,
    &readAll<intList>,
    &readAll<unitList>,
    &readAll<unitLists>,
    &byteList,
    &readAll<nonEmpty>,
    &readAll<intSet>,
    &readAll<stringMap>,
    &readArrays<intArray>,
    &readArrays<unitArray>,
    &readAll<binaryByteString>,
    &readAll<binaryBinData>,
    &readAll<binaryInteger>,
    &readAll<binaryDay>,
    &readAll<binaryDiffTime>,
    &readAll<binaryUTCTime>,
    &readAll<binaryUnhelpfulSpanReason>,
    &readAll<binaryBinSpan>,
    &readAll<binaryBinSrcSpan>,
    &readAll<locatedInteger>,
    &readAll<binaryFastString>,
    &readAll<binaryModuleName>,
    &readDictionaryAndSpans,
    &readAndWriteBack<boolArray>,
    &readAndWriteBack<boolList>,
    &readAndWriteBack<boolSet>,
    &readAndWriteBack<boolNonEmpty>,
    &readAndWriteBack<boolMap>,
    &readAndWriteBack<intArray>,
    &readAndWriteBack<stringMap>,
    &readAndWriteBack<ratioInteger>,
    &readAndWriteBack<unitLists>,
    &readAndWriteBack<unitPairLists>,
    &readAndWriteBack<unitArray>,
    &readAndWriteBack<binaryBinData>,
    &readAndWriteBack<binaryInteger>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto reader = readers[data[0] % readers.size()];
  const platform::bytes::ByteString input(std::span<const std::uint8_t>(data + 1, size - 1));
  BinHandle h = setUserData(unsafeUnpackBinBuffer(input), inlineStrings());
  try {
    reader(h);
  } catch (const platform::base::IOError&) { // end of input
  } catch (const platform::base::Panic&) {   // bad integer tag, missing hook
  } catch (const LibraryError&) {            // index, range, size, boolean, non-empty errors
  } catch (const std::domain_error&) {       // zero denominator of a length of time or ratio in use
  }
  if (h.cursor() < 0 || h.cursor() > h.capacity()) __builtin_trap();
  return 0;
}
