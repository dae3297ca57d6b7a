#pragma once
// Lists of elements whose bytes the caller decides (Writes::unknown), written on a real handle and
// on a model of it side by side: the interpreter of the list writers' property test and of their
// fuzz target.
//
// A scenario is a handle in some state and a tree of lists. Each element of a list runs a small
// program of steps, one for every way a caller stores bytes: values at the cursor, seeks within and
// past the capacity, putAt, a second cursor of the same store, writableData, handleData (and a
// handle over its block), withBinBuffer, growth, nested lists (their refusal caught or not), and a
// throw; and the calls through the scenario's own second cursor, which lives across lists and may
// be left past the capacity by a refusal that gives back the room a hook moved it into: seeks,
// writes, reads, withBinBuffer, handleData and writeBinMem, each checked against the model, and
// each made again once the lists are done; and a block handed out for storing that the scenario
// keeps across lists, stored through in later steps and once the lists are done, beside the next
// value's word store. The model is a plain copy of the handle's bytes up to its capacity, with its
// cursor, high-water mark and buffer. A list past its bound of elements of no bytes is refused on the first one too
// many, or when an element throws; the model then goes back to its copy from before the list, but for the bytes before
// the list's start below the mark it began with, which stay as its elements left them (whichever buffer they stored
// them into, the one it began on or one grown into since), and for its mark, which stays at least at the end of every
// block of that buffer handed out for storing meanwhile. After every step the cursor, capacity, mark and buffer must be
// the model's, and after every list every byte up to the capacity; an accepted list must read back, with the values its
// elements wrote that no later write covered.

#include "handlecodec/handlecodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace handlecodec::list_model {

using Bytes = std::vector<Byte>;
using platform::compiler::FastString;

// Where a scenario's choices come from.
class Choices {
public:
  virtual ~Choices() = default;
  // A number below n (n >= 1).
  virtual std::uint64_t below(std::uint64_t n) = 0;
  bool chance(std::uint64_t one, std::uint64_t in) { return below(in) < one; }
};

class SeededChoices final : public Choices {
public:
  explicit SeededChoices(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t below(std::uint64_t n) override { return engine_() % n; }

private:
  std::mt19937_64 engine_;
};

// The bytes of a fuzz input: one byte for a choice among at most 256, two among at most 65536,
// four beyond, least significant first, taken modulo the number of choices; zeros once the input
// is used up.
class InputChoices final : public Choices {
public:
  explicit InputChoices(std::span<const std::uint8_t> input) : input_(input) {}
  std::uint64_t below(std::uint64_t n) override {
    const int width = n <= 256 ? 1 : n <= 65536 ? 2 : 4;
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i)
      v |= std::uint64_t{at_ < input_.size() ? input_[at_++] : std::uint8_t{0}} << (8 * i);
    return v % n;
  }

private:
  std::span<const std::uint8_t> input_;
  std::size_t at_ = 0;
};

// The handle a scenario starts from, before its cursor is put at the start.
enum class Setup : std::uint8_t {
  fresh,         // openBinMem
  partlyWritten, // `filled` bytes written from 0
  fullyWritten,  // every byte stored through writableData
  grown,         // written past its first capacity, so grown (the old buffer still held)
  borrowedBytes, // unsafeUnpackBinBuffer over a byte string
  borrowedData,  // dataHandle over the handleData block of another handle
};
inline constexpr int setupCount = 6;

// The list records, all over elements of Writes::unknown.
enum class Kind : std::uint8_t {
  strings,     // binaryList<binaryFastString>, each element through the ud_put_fs hook
  acts,        // binaryList<binaryAct>
  actNonEmpty, // binaryNonEmpty<binaryAct>
  actArray,    // binaryArray<binaryInt, binaryAct>
};
inline constexpr int kindCount = 4;

// What a step does; `amount` and `value` as each says. Offsets are clamped at 0, and a step that
// would reach past `maxReach` is skipped, so that buffers stay small.
enum class Op : std::uint8_t {
  // Values at the cursor through their records: `value`'s low bits.
  putByte,
  putFS,   // putFS of `amount` (below 40) bytes
  word32,  // binaryWord32
  word64,  // binaryWord64
  intForm, // binaryInt
  fixed32, // binaryFixedLengthEncoding<std::uint32_t>
  word64s, // binaryList<binaryWord64> of `amount` values, the run writer
  // Values at the cursor plus `amount` (which may be negative).
  putAt,       // putAt(binaryInt, ...), leaving the cursor after the value
  otherCursor, // a Word64 through withOwnCursor, seeked there; the cursor stays
  // Cursor moves: seekBin to the cursor plus `amount` (at most the last byte), minus `amount`, the
  // list's start minus `amount`, the capacity plus `amount` (growth), the element's start.
  seekForward,
  seekBack,
  seekBelowStart,
  seekPastCapacity,
  seekToElementStart,
  // Stores by the caller itself at offset `amount` modulo the capacity (handleData, writableData:
  // 1 + value % 16 bytes there) or modulo the cursor plus one (through a handle over handleData's
  // block, or over withBinBuffer's bytes: one byte, stored only below the cursor).
  writableData,
  handleData,
  dataHandle,
  binBuffer,
  expand, // expandBin to the cursor plus `amount`
  list,   // writes the scenario's list `list`; `catches`: its refusal is caught here
  fail,   // throws ElementFailure
  // Through the scenario's second cursor:
  secondSeek,   // seekBin to it plus `amount` (at most the last byte), or, when `value` % 4 is 1, to the
                // capacity plus `amount` % 512 (growth)
  secondWrite,  // a Word64 there
  secondRead,   // readBytes of `amount` (below 17) bytes there: the end-of-input error past the capacity
  secondBuffer, // withBinBuffer: the bytes before it, one stored at `amount` modulo it plus one
  secondData,   // handleData: a block of the bytes before it, one stored at `amount` modulo the capacity
  secondFile,   // writeBinMem, the file read back
  // A block handed out for storing, kept across lists (the scenario keeps one, the last taken):
  keepBlock, // takes handleData's block, writableData or bufferBytes' bytes, as `value` % 3 says
  keptStore, // stores `value`'s low byte through it at `amount` modulo its size, when its buffer is
             // the handle's and no list past its bound begun since stands at or below that offset
  // Through a cursor of its own, grows the handle to the capacity plus `amount`, then stores
  // `value`'s low byte 1 + `value` % 64 bytes before the list's start (at 0 at the least).
  grownBelowStart,
};
inline constexpr int opCount = static_cast<int>(Op::grownBelowStart) + 1;
inline constexpr Int maxReach = 1 << 15;

struct Step {
  Op op = Op::putByte;
  std::int32_t amount = 0;
  std::uint64_t value = 0;
  std::size_t list = 0;
  bool catches = true;
};
using Program = std::vector<Step>;

struct ListPlan {
  Kind kind = Kind::strings;
  Int lower = 0; // Kind::actArray: the lower bound
  std::vector<Program> elements;
};

struct Scenario {
  Setup setup = Setup::fresh;
  Int capacity = 1;
  Int filled = 0;              // partlyWritten: bytes written; grown: bytes past the capacity; borrowedData: block size
  Int start = 0;               // the cursor when the first list begins (modulo the capacity)
  std::uint32_t pattern = 0;   // the bytes a handle starts with
  std::vector<ListPlan> lists; // lists[0] is written first; the others by steps
};

// What an element throws to refuse its list.
struct ElementFailure {};

// A value of the caller's own whose record says nothing of its bytes: the element `index` of the
// list `list` of the scenario that runs.
struct Act {
  std::uint64_t list = 0;
  std::uint64_t index = 0;
  friend bool operator==(const Act&, const Act&) = default;
};
void putAct(BinHandle& h, const Act& a);
Act getAct(BinHandle& h);
inline constexpr auto binaryAct = recordFromPut_<Act, &putAct, &getAct>();

inline std::size_t mostOf(Kind kind) {
  return static_cast<std::size_t>(kind == Kind::strings ? maxBytelessElementsOf<FastString>
                                                        : maxBytelessElementsOf<Act>);
}

// The element `index` of list `list` as an interned string: both numbers as 32-bit words.
inline FastString stringOf(std::size_t list, std::size_t index) {
  const std::uint32_t words[2] = {static_cast<std::uint32_t>(list), static_cast<std::uint32_t>(index)};
  return platform::compiler::mkFastStringBytes(reinterpret_cast<const std::uint8_t*>(words), sizeof words);
}

namespace detail {

inline std::string textOf(const Step& s) {
  return std::string(static_cast<std::size_t>(std::clamp(s.amount, 0, 39)), static_cast<char>('a' + s.value % 26));
}
inline std::vector<std::uint64_t> wordsOf(const Step& s) {
  const std::uint64_t all[3] = {s.value, s.value >> 9, ~s.value};
  return {all, all + std::clamp(s.amount, 0, 3)};
}
inline Bytes storedBytesOf(const Step& s, std::size_t room) {
  Bytes bytes(std::min<std::size_t>(1 + s.value % 16, room));
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<Byte>((s.value >> 4) + 37 * i);
  return bytes;
}

// Writes the step's value at the cursor.
inline void putValue(BinHandle& h, const Step& s) {
  switch (s.op) {
  case Op::putByte: putByte(h, static_cast<Byte>(s.value)); break;
  case Op::putFS: putFS(h, platform::compiler::mkFastString(textOf(s))); break;
  case Op::word32: binaryWord32.put_(h, static_cast<std::uint32_t>(s.value)); break;
  case Op::word64:
  case Op::otherCursor:
  case Op::secondWrite: binaryWord64.put_(h, s.value); break;
  case Op::intForm:
  case Op::putAt: binaryInt.put_(h, static_cast<Int>(s.value)); break;
  case Op::fixed32: binaryFixedLengthEncoding<std::uint32_t>.put_(h, {static_cast<std::uint32_t>(s.value)}); break;
  case Op::word64s: binaryList<binaryWord64>.put_(h, wordsOf(s)); break;
  default: break;
  }
}
// Whether the step's value reads back at the cursor.
inline bool readsValue(BinHandle& h, const Step& s) {
  switch (s.op) {
  case Op::putByte: return getByte(h) == static_cast<Byte>(s.value);
  case Op::putFS: {
    const std::string text = textOf(s);
    const auto n = static_cast<std::size_t>(getBytesLength(h));
    return n == text.size() && std::memcmp(h.readBytes(n), text.data(), n) == 0;
  }
  case Op::word32: return binaryWord32.get(h) == static_cast<std::uint32_t>(s.value);
  case Op::word64:
  case Op::otherCursor:
  case Op::secondWrite: return binaryWord64.get(h) == s.value;
  case Op::intForm:
  case Op::putAt: return binaryInt.get(h) == static_cast<Int>(s.value);
  case Op::fixed32:
    return binaryFixedLengthEncoding<std::uint32_t>.get(h).unFixedLength == static_cast<std::uint32_t>(s.value);
  case Op::word64s: return binaryList<binaryWord64>.get(h) == wordsOf(s);
  default: return false;
  }
}
inline Bytes written(const BinHandle& h) { return Bytes(h.data(), h.data() + h.cursor()); }
inline Bytes encoded(const Step& s) {
  BinHandle scratch = openBinMem(1);
  putValue(scratch, s);
  return written(scratch);
}
inline std::vector<Act> actsOf(std::size_t list, std::size_t count) {
  std::vector<Act> xs;
  for (std::size_t i = 0; i < count; ++i) xs.push_back(Act{list, i});
  return xs;
}

// The handle of the scenario's setup, its cursor at the start.
inline BinHandle prepared(const Scenario& s, std::vector<ConstBinBuffer>& held) {
  std::uint32_t state = s.pattern | 1;
  const auto fill = [&state](Byte* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      state = state * 1664525u + 1013904223u;
      p[i] = static_cast<Byte>(state >> 24 | 1);
    }
  };
  const Int cap = std::max<Int>(1, s.capacity);
  BinHandle h = openBinMem(cap);
  switch (s.setup) {
  case Setup::fresh: break;
  case Setup::partlyWritten: {
    const auto n = static_cast<std::size_t>(s.filled % (cap + 1));
    fill(h.writeBytes(n), n);
    break;
  }
  case Setup::fullyWritten: fill(h.writableData(), static_cast<std::size_t>(cap)); break;
  case Setup::grown:
    for (Int left = cap + 1 + s.filled % (3 * cap + 16); left > 0; left -= 7) {
      if (held.empty() || held.back().get() != h.data()) held.push_back(h.buffer());
      fill(h.writeBytes(static_cast<std::size_t>(std::min(left, 7))), static_cast<std::size_t>(std::min(left, 7)));
    }
    break;
  case Setup::borrowedBytes: {
    Bytes bytes(static_cast<std::size_t>(cap));
    fill(bytes.data(), bytes.size());
    h = unsafeUnpackBinBuffer(platform::bytes::ByteString(std::span<const Byte>(bytes)));
    break;
  }
  case Setup::borrowedData:
    fill(h.writableData(), static_cast<std::size_t>(cap));
    h.setCursorUnchecked(1 + s.filled % cap);
    h = dataHandle(handleData(h));
    break;
  }
  seekBin(h, s.start % h.capacity());
  return h;
}

} // namespace detail

// What one run met, for the test to check that the generator reaches every case.
struct Tally {
  std::size_t steps[opCount] = {};
  std::size_t refusedByBound = 0;
  std::size_t refusedByThrow = 0;
  std::size_t accepted = 0;
  std::size_t valuesReadBack = 0;
  std::size_t refusalsCaught = 0;
  // Calls through the second cursor while it stood past the capacity.
  std::size_t readsPastCapacity = 0;
  std::size_t buffersPastCapacity = 0;
  std::size_t blocksPastCapacity = 0;
  std::size_t filesPastCapacity = 0;
  // Stores through a kept block after a list was refused since it was taken.
  std::size_t keptStoresAfterRefusal = 0;
  // Refusals of lists that grew the handle, which kept bytes their elements stored before the start.
  std::size_t grownRefusalsKeepingStores = 0;
};

// Runs one scenario on a real handle and the model.
class Runner {
public:
  explicit Runner(const Scenario& s);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Empty when the handle was the model's throughout; otherwise what differed first.
  std::string run();
  const Tally& tally() const noexcept { return tally_; }

  // The hooks: the element `index` of list `list` is being written on `h`, or read on a handle
  // over a copy of the bytes.
  void writeElement(BinHandle& h, std::size_t list, std::size_t index);
  Act readElement(BinHandle& r);

private:
  // What the handle holds, as the model says.
  struct Image {
    Bytes bytes; // up to the capacity
    // Per byte, the write that stored it last (0: none of the scenario's).
    std::vector<std::uint32_t> writer;
    Int cursor = 0;
    Int written = 0;
    const Byte* buffer = nullptr;
    ConstBinBuffer held; // keeps the buffer, and so its address, while the image refers to it
    Int capacity() const noexcept { return static_cast<Int>(bytes.size()); }
  };
  // A value an element wrote: the step, the write, where.
  struct Value {
    const Step* step;
    std::uint32_t write;
    Int at;
    Int end;
  };
  struct Element {
    Int before = 0;
    Int after = 0;
    std::vector<Value> values;
  };
  struct ListRun {
    std::size_t list = 0;
    std::size_t serial = 0; // lists begun before it
    Int start = 0;
    const Byte* buffer = nullptr;
    Int handedOut = 0;   // the end of the blocks of `buffer` handed out for storing meanwhile
    bool undoes = false; // past the bound: the writer counts elements and restores on refusal
    Image saved;         // when undoes: the model before the list
    bool headPending = true;
    std::uint32_t headWrite = 0;
    Int headEnd = 0;
    std::size_t byteless = 0;
    bool refusalDue = false;
    bool threw = false;
    std::vector<Element> elements;
    std::size_t read = 0; // elements read back
  };
  struct Mismatch {
    std::string what;
  };
  // A block handed out for storing, and kept.
  struct Kept {
    std::function<void(Int, Byte)> store; // stores a byte at an offset of the block
    const Byte* buffer = nullptr;
    ConstBinBuffer held;
    Int size = 0;
    std::size_t serial = 0;   // lists begun before it was taken
    std::size_t refusals = 0; // lists refused before it was taken
  };

  [[noreturn]] void fail(const std::string& what) const;
  static Image imageOf(const BinHandle& h);
  void writeString(BinHandle& h, const FastString& x);
  void checkState(const char* where) const;
  void checkBytes(const char* where) const;
  bool intact(std::uint32_t write, Int at, Int end) const;

  void follow(const Byte* before);
  std::uint32_t store(Int at, const Bytes& bytes);
  void seekTo(Int target);
  void putValueAt(const Step& s, Int at, Element* element);
  void checkRange(const char* where, const Byte* real, Int from, Int to) const;
  void secondSeek(const Step& s);
  void secondRead(Int n);
  void secondBuffer(const Step& s);
  void secondData(const Step& s);
  void secondFile();
  void secondCursorCalls();
  void handedOut(Int end);
  void keepBlock(const Step& s);
  void keptStore(Int at, Byte b);
  void step(const Step& s, ListRun& run, Element& element);
  void applyHead(ListRun& run);
  void putList(std::size_t list);
  void writeList(std::size_t list, bool catches);
  void readBack(ListRun& run);

  const Scenario& s_;
  std::vector<ConstBinBuffer> held_;
  BinHandle h_;
  Image now_;
  BinHandle second_;
  Int secondCursor_ = 0;
  std::filesystem::path file_;
  std::deque<ListRun> runs_; // innermost last; references stay valid as lists nest
  ListRun* reading_ = nullptr;
  std::uint32_t writes_ = 0;
  std::size_t listsBegun_ = 0;
  std::size_t listsRefused_ = 0;
  Kept kept_;
  Tally tally_;
};

inline thread_local Runner* activeRunner = nullptr;

inline void putAct(BinHandle& h, const Act& a) { activeRunner->writeElement(h, a.list, a.index); }
inline Act getAct(BinHandle& h) { return activeRunner->readElement(h); }

inline Runner::Runner(const Scenario& s)
    : s_(s), h_(setUserData(detail::prepared(s, held_),
                            newWriteState({}, {}, [this](BinHandle& h, const FastString& x) { writeString(h, x); }))),
      now_(imageOf(h_)), second_(h_.withOwnCursor()),
      file_(std::filesystem::temp_directory_path() / ("binkit_list_model_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {}

inline Runner::~Runner() {
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
}

// An element of a list of strings names itself by its two numbers.
inline void Runner::writeString(BinHandle& h, const FastString& x) {
  std::uint32_t words[2] = {~0u, ~0u};
  if (x.size() == sizeof words) std::memcpy(words, x.bytes().data(), sizeof words);
  writeElement(h, words[0], words[1]);
}

inline void Runner::fail(const std::string& what) const {
  throw Mismatch{what + " (list " + (runs_.empty() ? std::string("none") : std::to_string(runs_.back().list)) +
                 ", cursor " + std::to_string(h_.cursor()) + ", model cursor " + std::to_string(now_.cursor) + ")"};
}

inline Runner::Image Runner::imageOf(const BinHandle& h) {
  Image image;
  image.bytes.assign(h.data(), h.data() + h.capacity());
  image.writer.assign(image.bytes.size(), 0);
  image.cursor = h.cursor();
  image.written = h.written();
  image.buffer = h.data();
  image.held = h.buffer();
  return image;
}

inline void Runner::checkState(const char* where) const {
  const auto differs = [&](const char* what, std::int64_t real, std::int64_t model) {
    fail(std::string(where) + ": " + what + " " + std::to_string(real) + ", model " + std::to_string(model));
  };
  if (h_.cursor() != now_.cursor) differs("cursor", h_.cursor(), now_.cursor);
  if (h_.capacity() != now_.capacity()) differs("capacity", h_.capacity(), now_.capacity());
  if (h_.written() != now_.written) differs("high-water mark", h_.written(), now_.written);
  if (h_.data() != now_.buffer) fail(std::string(where) + ": another buffer than the model's");
}

inline void Runner::checkBytes(const char* where) const {
  checkState(where);
  const Byte* real = h_.data();
  const auto n = static_cast<std::size_t>(now_.capacity());
  constexpr std::size_t chunk = 256;
  for (std::size_t from = 0; from < n; from += chunk) {
    const std::size_t to = std::min(n, from + chunk);
    if (std::memcmp(real + from, now_.bytes.data() + from, to - from) == 0) continue;
    for (std::size_t i = from; i < to; ++i)
      if (real[i] != now_.bytes[i])
        fail(std::string(where) + ": byte " + std::to_string(i) + " is " + std::to_string(real[i]) + ", model " +
             std::to_string(now_.bytes[i]));
  }
  static constexpr Byte zeros[4096] = {};
  for (auto i = static_cast<std::size_t>(std::max<Int>(0, h_.written())); i < n; i += sizeof zeros)
    if (std::memcmp(real + i, zeros, std::min(sizeof zeros, n - i)) != 0)
      fail(std::string(where) + ": a byte past the high-water mark is not zero");
}

inline bool Runner::intact(std::uint32_t write, Int at, Int end) const {
  if (end > now_.capacity()) return false;
  return std::all_of(now_.writer.begin() + at, now_.writer.begin() + end,
                     [write](std::uint32_t w) { return w == write; });
}

// After an operation that may have grown the buffer, or replaced it: the model takes the new
// buffer, its bytes the old ones followed by zeros.
inline void Runner::follow(const Byte* before) {
  if (h_.data() == before) return;
  const Int old = now_.capacity();
  const Int grown = h_.capacity();
  if (grown < old || grown % old != 0 || ((grown / old) & (grown / old - 1)) != 0)
    fail("a capacity of " + std::to_string(old) + " grew to " + std::to_string(grown));
  now_.bytes.resize(static_cast<std::size_t>(grown), 0);
  now_.writer.resize(static_cast<std::size_t>(grown), 0);
  now_.buffer = h_.data();
  now_.held = h_.buffer();
}

// The bytes stored at `at` of the current buffer.
inline std::uint32_t Runner::store(Int at, const Bytes& bytes) {
  const Int end = at + static_cast<Int>(bytes.size());
  if (at < 0 || end > now_.capacity()) fail("a store at " + std::to_string(at) + " past the model's capacity");
  const std::uint32_t write = ++writes_;
  std::copy(bytes.begin(), bytes.end(), now_.bytes.begin() + at);
  std::fill(now_.writer.begin() + at, now_.writer.begin() + end, write);
  return write;
}

inline void Runner::seekTo(Int target) {
  if (target >= maxReach) return;
  const Byte* before = h_.data();
  seekBin(h_, target);
  follow(before);
  now_.cursor = target;
}

// The step's value at `at`: at the cursor (which moves past it), through putAt (likewise), or
// through a second cursor (the handle's stays).
inline void Runner::putValueAt(const Step& s, Int at, Element* element) {
  const Bytes bytes = detail::encoded(s);
  const Int end = at + static_cast<Int>(bytes.size());
  if (end >= maxReach) return;
  const Byte* before = h_.data();
  if (s.op == Op::putAt) {
    putAt(binaryInt, h_, Bin<Int>{at}, static_cast<Int>(s.value));
  } else if (s.op == Op::otherCursor) {
    BinHandle other = h_.withOwnCursor();
    seekBin(other, at);
    detail::putValue(other, s);
  } else if (s.op == Op::secondWrite) {
    detail::putValue(second_, s);
  } else {
    detail::putValue(h_, s);
  }
  if (end > h_.capacity())
    fail("a write of " + std::to_string(bytes.size()) + " bytes at " + std::to_string(at) + " passed the capacity " +
         std::to_string(h_.capacity()) + " without growing it");
  follow(before);
  const std::uint32_t write = store(at, bytes);
  now_.written = std::max(now_.written, end);
  if (s.op == Op::secondWrite) {
    secondCursor_ = end;
  } else if (s.op != Op::otherCursor) {
    now_.cursor = end;
  }
  if (element != nullptr) element->values.push_back(Value{&s, write, at, end});
}

inline void Runner::step(const Step& s, ListRun& run, Element& element) {
  ++tally_.steps[static_cast<int>(s.op)];
  const Int c = now_.cursor;
  const Int cap = now_.capacity();
  const Byte* before = h_.data();
  switch (s.op) {
  case Op::putByte:
  case Op::putFS:
  case Op::word32:
  case Op::word64:
  case Op::intForm:
  case Op::fixed32:
  case Op::word64s: putValueAt(s, c, &element); break;
  case Op::putAt:
  case Op::otherCursor: putValueAt(s, std::max(0, c + s.amount), &element); break;
  case Op::seekForward:
    if (c < cap) seekTo(std::min(c + std::max(0, s.amount), cap - 1));
    break;
  case Op::seekBack: seekTo(std::max(0, c - std::max(0, s.amount))); break;
  case Op::seekBelowStart: seekTo(std::max(0, run.start - std::max(0, s.amount))); break;
  case Op::seekPastCapacity: seekTo(cap + std::max(0, s.amount)); break;
  case Op::seekToElementStart: seekTo(element.before); break;
  case Op::writableData: {
    const Int at = std::max(0, s.amount) % cap;
    const Bytes bytes = detail::storedBytesOf(s, static_cast<std::size_t>(cap - at));
    std::memcpy(h_.writableData() + at, bytes.data(), bytes.size());
    now_.written = cap;
    handedOut(cap);
    store(at, bytes);
    break;
  }
  case Op::handleData: {
    const Int at = std::max(0, s.amount) % cap;
    const BinData block = handleData(h_);
    block.buffer[static_cast<std::size_t>(at)] = static_cast<Byte>(s.value);
    now_.written = cap;
    handedOut(cap);
    store(at, {static_cast<Byte>(s.value)});
    break;
  }
  case Op::dataHandle:
  case Op::binBuffer: {
    // A handle over the bytes before the cursor stores into the buffer below the cursor, and
    // into a buffer of its own past it.
    const Int at = std::max(0, s.amount) % (c + 1);
    const auto storeThrough = [&s, at](BinHandle other) {
      seekBin(other, at);
      putByte(other, static_cast<Byte>(s.value));
    };
    if (s.op == Op::dataHandle) {
      storeThrough(dataHandle(handleData(h_)));
      now_.written = cap;
      handedOut(cap);
    } else {
      withBinBuffer(h_, [&](const platform::bytes::ByteString& bytes) { storeThrough(unsafeUnpackBinBuffer(bytes)); });
      now_.written = std::max(now_.written, c);
      handedOut(c);
    }
    if (at < c) store(at, {static_cast<Byte>(s.value)});
    break;
  }
  case Op::expand: {
    const Int end = c + std::max(0, s.amount);
    if (end >= maxReach) break;
    expandBin(h_, end);
    if (h_.data() == before || h_.capacity() <= end) fail("expandBin did not replace the buffer to hold its end");
    follow(before);
    break;
  }
  case Op::list: writeList(s.list, s.catches); break;
  case Op::fail: throw ElementFailure{};
  case Op::secondSeek: secondSeek(s); break;
  case Op::secondWrite: putValueAt(s, secondCursor_, &element); break;
  case Op::secondRead: secondRead(std::clamp(s.amount, 0, 16)); break;
  case Op::secondBuffer: secondBuffer(s); break;
  case Op::secondData: secondData(s); break;
  case Op::secondFile: secondFile(); break;
  case Op::keepBlock: keepBlock(s); break;
  case Op::keptStore: keptStore(std::max(0, s.amount), static_cast<Byte>(s.value)); break;
  case Op::grownBelowStart: {
    const Int end = cap + std::max(0, s.amount);
    if (end >= maxReach) break;
    BinHandle other = h_.withOwnCursor();
    seekBin(other, end);
    follow(before);
    const Int at = std::max<Int>(0, run.start - 1 - static_cast<Int>(s.value % 64));
    seekBin(other, at);
    putByte(other, static_cast<Byte>(s.value));
    store(at, {static_cast<Byte>(s.value)});
    now_.written = std::max(now_.written, at + 1);
    break;
  }
  }
  checkState("after a step");
}

// Bytes [from, to) of `real` (whose first byte stands for the buffer's first) are the model's; past
// the model's capacity they are zero.
inline void Runner::checkRange(const char* where, const Byte* real, Int from, Int to) const {
  const Int inModel = std::min(to, now_.capacity());
  if (from < inModel &&
      std::memcmp(real + from, now_.bytes.data() + from, static_cast<std::size_t>(inModel - from)) != 0)
    for (Int i = from; i < inModel; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (real[at] != now_.bytes[at])
        fail(std::string(where) + ": byte " + std::to_string(i) + " is " + std::to_string(real[at]) + ", model " +
             std::to_string(now_.bytes[at]));
    }
  static constexpr Byte zeros[4096] = {};
  for (Int i = std::max(from, inModel); i < to; i += static_cast<Int>(sizeof zeros))
    if (std::memcmp(real + i, zeros, std::min(sizeof zeros, static_cast<std::size_t>(to - i))) != 0)
      fail(std::string(where) + ": a byte past the capacity is not zero");
}

inline void Runner::secondSeek(const Step& s) {
  const Int cap = now_.capacity();
  const Int target = (s.value & 3) == 1 ? cap + std::abs(s.amount) % 512
                                        : std::clamp(secondCursor_ + s.amount, 0, std::max(0, cap - 1));
  if (target >= maxReach) return;
  const Byte* before = h_.data();
  seekBin(second_, target);
  follow(before);
  secondCursor_ = target;
  if (second_.cursor() != target) fail("the second cursor did not move to " + std::to_string(target));
}

// Past the capacity nothing is read: the end-of-input error, the cursor left where it stands.
inline void Runner::secondRead(Int n) {
  const Int c = secondCursor_;
  if (c > now_.capacity()) ++tally_.readsPastCapacity;
  const bool fits = n <= now_.capacity() - c;
  const Byte* got = nullptr;
  try {
    got = second_.readBytes(static_cast<std::size_t>(n));
  } catch (const platform::base::IOError&) {
    if (fits) fail("a read of " + std::to_string(n) + " bytes within the capacity at the second cursor failed");
    if (second_.cursor() != c) fail("a failed read moved the second cursor");
    return;
  }
  if (!fits)
    fail("a read of " + std::to_string(n) + " bytes at the second cursor " + std::to_string(c) +
         " passed the capacity " + std::to_string(now_.capacity()));
  if (got != h_.data() + c) fail("a read at the second cursor gave bytes elsewhere");
  checkRange("a read at the second cursor", h_.data(), c, c + n);
  secondCursor_ = c + n;
  if (second_.cursor() != secondCursor_) fail("a read moved the second cursor elsewhere");
}

// The bytes before the second cursor, grown to hold it when it stands past the capacity.
inline void Runner::secondBuffer(const Step& s) {
  const Int c = secondCursor_;
  if (c > now_.capacity()) ++tally_.buffersPastCapacity;
  const Byte* before = h_.data();
  const Int at = std::max(0, s.amount) % (c + 1);
  withBinBuffer(second_, [&](const platform::bytes::ByteString& bytes) {
    follow(before);
    if (static_cast<Int>(bytes.size()) != c || bytes.data() != h_.data() || h_.capacity() < c)
      fail("withBinBuffer at the second cursor " + std::to_string(c) + " gave " + std::to_string(bytes.size()) +
           " bytes over a capacity of " + std::to_string(h_.capacity()));
    checkRange("withBinBuffer's bytes", bytes.data(), 0, c);
    if (at < c) {
      BinHandle other = unsafeUnpackBinBuffer(bytes);
      seekBin(other, at);
      putByte(other, static_cast<Byte>(s.value));
    }
  });
  now_.written = std::max(now_.written, c);
  handedOut(c);
  if (at < c) store(at, {static_cast<Byte>(s.value)});
}

// A block of the bytes before the second cursor, which its buffer holds.
inline void Runner::secondData(const Step& s) {
  const Int c = secondCursor_;
  if (c > now_.capacity()) ++tally_.blocksPastCapacity;
  const Byte* before = h_.data();
  const BinData block = handleData(second_);
  follow(before);
  if (!block.valid() || block.size != c || block.bufferSize != h_.capacity() || block.buffer.get() != h_.data())
    fail("handleData at the second cursor " + std::to_string(c) + " gave a block of " + std::to_string(block.size) +
         " bytes over a buffer of " + std::to_string(block.bufferSize));
  const Int at = std::max(0, s.amount) % h_.capacity();
  block.buffer[static_cast<std::size_t>(at)] = static_cast<Byte>(s.value);
  now_.written = h_.capacity();
  handedOut(h_.capacity());
  store(at, {static_cast<Byte>(s.value)});
}

// The file holds the bytes before the second cursor, zeros past the capacity; the handle stays.
inline void Runner::secondFile() {
  const Int c = secondCursor_;
  if (c > now_.capacity()) ++tally_.filesPastCapacity;
  writeBinMem(second_, file_);
  Bytes saved(static_cast<std::size_t>(std::filesystem::file_size(file_)));
  std::ifstream(file_, std::ios::binary)
      .read(reinterpret_cast<char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
  if (static_cast<Int>(saved.size()) != c)
    fail("writeBinMem at the second cursor " + std::to_string(c) + " saved " + std::to_string(saved.size()) + " bytes");
  checkRange("writeBinMem's file", saved.data(), 0, c);
}

// Every call through the second cursor, once the lists are done: it may stand past the capacity.
// Both withBinBuffer and handleData grow the handle to hold the cursor: the scenario's pattern
// says which comes first.
inline void Runner::secondCursorCalls() {
  secondRead(1);
  // Files cost the most: every cursor past the capacity, one in four others.
  if (secondCursor_ > now_.capacity() || (s_.pattern & 6) == 0) secondFile();
  const Step buffer{Op::secondBuffer, 0, 0x5A};
  const Step data{Op::secondData, 1, 0xA5};
  if ((s_.pattern & 1) != 0) {
    secondData(data);
    secondBuffer(buffer);
  } else {
    secondBuffer(buffer);
    secondData(data);
  }
  checkBytes("after the calls through the second cursor");
}

// Bytes of the current buffer below `end` were handed out for storing: a list past its bound that
// began on that buffer keeps them counted as written when it is refused.
inline void Runner::handedOut(Int end) {
  for (ListRun& run : runs_)
    if (run.undoes && run.buffer == h_.data()) run.handedOut = std::max(run.handedOut, end);
}

inline void Runner::keepBlock(const Step& s) {
  const Byte* before = h_.data();
  Kept k;
  switch (s.value % 3) {
  case 0: {
    const BinData block = handleData(h_);
    k.store = [buffer = block.buffer](Int at, Byte b) { buffer[static_cast<std::size_t>(at)] = b; };
    k.size = block.bufferSize;
    break;
  }
  case 1: {
    Byte* const bytes = h_.writableData();
    k.store = [bytes](Int at, Byte b) { bytes[at] = b; };
    k.size = h_.capacity();
    break;
  }
  default: {
    BinHandle over = unsafeUnpackBinBuffer(bufferBytes(h_));
    k.store = [over](Int at, Byte b) mutable {
      seekBin(over, at);
      putByte(over, b);
    };
    k.size = h_.cursor();
    break;
  }
  }
  follow(before);
  k.buffer = h_.data();
  k.held = h_.buffer();
  k.serial = listsBegun_;
  k.refusals = listsRefused_;
  now_.written = std::max(now_.written, k.size);
  handedOut(k.size);
  kept_ = std::move(k);
}

// A store through the kept block, at `offset` modulo its size: none once its buffer is no longer
// the handle's, nor at or past the start of a list past its bound begun since it was taken, which
// puts such a byte back or not as it happened to save it before the store or not.
inline void Runner::keptStore(Int offset, Byte b) {
  if (!kept_.store || kept_.size == 0 || kept_.buffer != h_.data()) return;
  const Int at = offset % kept_.size;
  for (const ListRun& run : runs_)
    if (run.undoes && run.serial >= kept_.serial && at >= run.start) return;
  if (at >= now_.written) fail("a kept block's byte " + std::to_string(at) + " stands past the high-water mark");
  if (listsRefused_ > kept_.refusals) ++tally_.keptStoresAfterRefusal;
  kept_.store(at, b);
  store(at, {b});
}

// The list's head, written before its first element, or when it has none after the list.
inline void Runner::applyHead(ListRun& run) {
  if (!run.headPending) return;
  run.headPending = false;
  const ListPlan& plan = s_.lists[run.list];
  BinHandle scratch = openBinMem(1);
  const auto count = static_cast<Int>(plan.elements.size());
  if (plan.kind == Kind::actArray) {
    binaryInt.put_(scratch, plan.lower);
    binaryInt.put_(scratch, plan.lower + count - 1);
    putIntForm(scratch, count);
  } else {
    putCountForm(scratch, plan.elements.size());
  }
  const Bytes head = detail::written(scratch);
  follow(run.buffer);
  run.headWrite = store(run.start, head);
  run.headEnd = run.start + static_cast<Int>(head.size());
  now_.cursor = run.headEnd;
  now_.written = std::max(now_.written, run.headEnd);
  checkState("after the list's head");
}

inline void Runner::writeElement(BinHandle& h, std::size_t list, std::size_t index) {
  if (&h != &h_) fail("an element written on another handle");
  if (runs_.empty() || reading_ != nullptr) fail("an element written outside a list");
  ListRun& run = runs_.back();
  if (run.list != list || index != run.elements.size() || index >= s_.lists[list].elements.size())
    fail("element " + std::to_string(index) + " of list " + std::to_string(list) + " written out of turn");
  if (run.refusalDue) fail("an element written after the list's refusal was due");
  applyHead(run);
  checkState("before an element");
  run.elements.emplace_back().before = now_.cursor;
  try {
    for (const Step& s : s_.lists[list].elements[index]) step(s, run, run.elements.back());
  } catch (const ElementFailure&) {
    run.threw = true;
    throw;
  } catch (const std::invalid_argument&) {
    run.threw = true;
    throw;
  }
  Element& element = run.elements.back();
  element.after = now_.cursor;
  if (run.undoes && element.after == element.before && ++run.byteless > mostOf(s_.lists[list].kind))
    run.refusalDue = true;
}

inline void Runner::putList(std::size_t list) {
  const ListPlan& plan = s_.lists[list];
  const std::size_t count = plan.elements.size();
  switch (plan.kind) {
  case Kind::strings: {
    std::vector<FastString> xs;
    for (std::size_t i = 0; i < count; ++i) xs.push_back(stringOf(list, i));
    binaryList<binaryFastString>.put_(h_, xs);
    break;
  }
  case Kind::acts: binaryList<binaryAct>.put_(h_, detail::actsOf(list, count)); break;
  case Kind::actNonEmpty:
    binaryNonEmpty<binaryAct>.put_(h_, platform::base::NonEmpty<Act>::fromVector(detail::actsOf(list, count)));
    break;
  case Kind::actArray:
    binaryArray<binaryInt, binaryAct>.put_(
        h_, Array<Int, Act>(plan.lower, plan.lower + static_cast<Int>(count) - 1, detail::actsOf(list, count)));
    break;
  }
}

inline void Runner::writeList(std::size_t list, bool catches) {
  const ListPlan& plan = s_.lists[list];
  ListRun& run = runs_.emplace_back();
  run.list = list;
  run.serial = listsBegun_++;
  run.start = now_.cursor;
  run.buffer = h_.data();
  run.undoes = plan.elements.size() > mostOf(plan.kind);
  if (run.undoes) run.saved = now_;
  std::exception_ptr refusal;
  try {
    putList(list);
  } catch (const std::invalid_argument&) {
    refusal = std::current_exception();
  } catch (const ElementFailure&) {
    refusal = std::current_exception();
  }
  if (refusal) {
    if (!run.threw && !run.refusalDue) fail("a list refused with no element of no bytes too many and none failing");
    if (!run.undoes) fail("a failure passed through a list within its bound (the scenario is not valid)");
    ++(run.threw ? tally_.refusedByThrow : tally_.refusedByBound);
    ++listsRefused_;
    // The bytes as they stood, but for those before the start below the old mark, which stay as
    // the elements left them; the blocks handed out meanwhile still count as written.
    Image restored = std::move(run.saved);
    const auto kept = static_cast<std::size_t>(std::min({run.start, restored.written, restored.capacity()}));
    if (now_.buffer != run.buffer &&
        !std::equal(restored.bytes.begin(), restored.bytes.begin() + kept, now_.bytes.begin()))
      ++tally_.grownRefusalsKeepingStores;
    std::copy_n(now_.bytes.begin(), kept, restored.bytes.begin());
    std::copy_n(now_.writer.begin(), kept, restored.writer.begin());
    restored.written = std::max(restored.written, run.handedOut);
    now_ = std::move(restored);
    checkBytes("after a refused list");
    runs_.pop_back();
    if (!catches) std::rethrow_exception(refusal);
    ++tally_.refusalsCaught;
    return;
  }
  if (run.refusalDue) fail("a list accepted with more elements of no bytes than its bound");
  if (run.elements.size() != plan.elements.size()) fail("a list accepted without writing every element");
  applyHead(run);
  ++tally_.accepted;
  checkBytes("after an accepted list");
  readBack(run);
  runs_.pop_back();
}

// Reads the accepted list back from a copy of the handle's bytes, when nothing later covered its
// head: each element's reader stands where the element began, reads each value the element wrote
// that is still there, and leaves the cursor where the element left it.
inline void Runner::readBack(ListRun& run) {
  if (!intact(run.headWrite, run.start, run.headEnd)) return;
  const ListPlan& plan = s_.lists[run.list];
  const std::vector<Act> acts = detail::actsOf(run.list, plan.elements.size());
  BinHandle r = setUserData(unsafeUnpackBinBuffer(platform::bytes::ByteString(
                                std::span<const Byte>(h_.data(), static_cast<std::size_t>(h_.capacity())))),
                            newReadState(undef<GetNameHook>("get_name"), [this](BinHandle& hh) {
                              const Act a = readElement(hh);
                              return stringOf(a.list, a.index);
                            }));
  r.setCursorUnchecked(run.start);
  reading_ = &run;
  bool same = false;
  switch (plan.kind) {
  case Kind::strings: {
    std::vector<FastString> xs;
    for (const Act& a : acts) xs.push_back(stringOf(a.list, a.index));
    same = binaryList<binaryFastString>.get(r) == xs;
    break;
  }
  case Kind::acts: same = binaryList<binaryAct>.get(r) == acts; break;
  case Kind::actNonEmpty:
    same = binaryNonEmpty<binaryAct>.get(r) == platform::base::NonEmpty<Act>::fromVector(acts);
    break;
  case Kind::actArray: {
    const auto array = binaryArray<binaryInt, binaryAct>.get(r);
    same = array.lower() == plan.lower && array.size() == static_cast<Int>(acts.size()) && array.complete();
    for (std::size_t i = 0; same && i < acts.size(); ++i) same = array.at(i) == acts[i];
    break;
  }
  }
  reading_ = nullptr;
  if (!same) fail("the accepted list reads back as another list");
  if (r.cursor() != now_.cursor) fail("the accepted list reads back up to " + std::to_string(r.cursor()));
}

inline Act Runner::readElement(BinHandle& r) {
  if (reading_ == nullptr) fail("an element read outside a read-back");
  ListRun& run = *reading_;
  const std::size_t index = run.read++;
  if (index >= run.elements.size()) fail("the reader reads more elements than were written");
  const Element& element = run.elements[index];
  const std::string which = "element " + std::to_string(index);
  if (r.cursor() != element.before)
    fail(which + " read from " + std::to_string(r.cursor()) + ", written from " + std::to_string(element.before));
  for (const Value& v : element.values) {
    if (!intact(v.write, v.at, v.end)) continue;
    r.setCursorUnchecked(v.at);
    if (!detail::readsValue(r, *v.step) || r.cursor() != v.end)
      fail("a value of " + which + " at " + std::to_string(v.at) + " reads back differently");
    ++tally_.valuesReadBack;
  }
  r.setCursorUnchecked(element.after);
  return Act{run.list, index};
}

inline std::string Runner::run() {
  Runner* const outer = activeRunner;
  activeRunner = this;
  std::string failure;
  try {
    checkBytes("before the lists");
    writeList(0, true);
    // The handle writes on as it would have, beside a byte stored through the kept block, which
    // the next value's word store must leave.
    keptStore(now_.cursor + 9 + static_cast<Int>((s_.pattern >> 8) % 8), 0x5C);
    static constexpr Step next{Op::word64, 0, 0x0123456789ABCDEFull};
    putValueAt(next, now_.cursor, nullptr);
    checkBytes("after the lists");
    secondCursorCalls();
  } catch (const Mismatch& m) {
    failure = m.what;
  } catch (const std::exception& e) {
    failure = std::string("unexpected exception: ") + e.what();
  } catch (...) {
    failure = "unexpected exception";
  }
  activeRunner = outer;
  reading_ = nullptr;
  return failure;
}

// Scenarios from choices. Most lists are past their bound, so that the writer counts elements and
// may refuse; past it, one in two has more elements of no bytes than the bound. Failures that leave
// an element (a throw, a nested refusal not caught) are drawn only in lists past the bound, so that
// they only ever leave lists that put the handle back.
namespace detail {

inline std::size_t generateList(Choices& c, Scenario& s, int depth);

inline Step generateStep(Choices& c, Scenario& s, int depth, bool mayFail) {
  Step st;
  st.op = static_cast<Op>(c.below(opCount));
  if (c.chance(1, 2)) {
    st.value = c.below(256);
  } else {
    st.value = c.below(std::uint64_t{1} << 32) << 32;
    st.value |= c.below(std::uint64_t{1} << 32);
  }
  const auto amount = [&c](std::uint64_t below, std::int32_t from = 0) {
    return static_cast<std::int32_t>(c.below(below)) + from;
  };
  switch (st.op) {
  case Op::putFS: st.amount = amount(40); break;
  case Op::word64s: st.amount = amount(3, 1); break;
  case Op::putAt:
  case Op::otherCursor: st.amount = amount(12000, -4000); break;
  case Op::seekForward:
  case Op::seekBack:
  case Op::expand: st.amount = amount(4096); break;
  case Op::seekBelowStart: st.amount = amount(256); break;
  case Op::seekPastCapacity: st.amount = amount(2048); break;
  case Op::writableData:
  case Op::handleData:
  case Op::dataHandle:
  case Op::binBuffer:
  case Op::secondBuffer:
  case Op::secondData:
  case Op::keptStore: st.amount = amount(1 << 16); break;
  case Op::grownBelowStart: st.amount = amount(2048); break;
  case Op::secondSeek: st.amount = amount(6000, -2000); break;
  case Op::secondRead: st.amount = amount(17); break;
  case Op::list:
    if (depth >= 3 || s.lists.size() >= 6) {
      st.op = Op::seekForward;
      st.amount = amount(4096);
    } else {
      st.catches = !mayFail || c.chance(1, 2);
      st.list = generateList(c, s, depth + 1);
    }
    break;
  case Op::fail:
    // Rarely, or most lists past the bound would end by a throw.
    if (!mayFail || !c.chance(1, 16)) st.op = Op::putByte;
    break;
  default: break;
  }
  return st;
}

// An element of no bytes ends where it began: with no step, or back at its start.
inline Program generateProgram(Choices& c, Scenario& s, int depth, bool byteless, bool mayFail) {
  Program p;
  const std::size_t steps = c.below(4);
  for (std::size_t i = 0; i < steps; ++i) p.push_back(generateStep(c, s, depth, mayFail));
  if (byteless) {
    if (steps > 0) p.push_back(Step{Op::seekToElementStart});
  } else {
    static constexpr Op values[] = {Op::putByte, Op::putFS,   Op::word32, Op::word64,
                                    Op::intForm, Op::fixed32, Op::word64s};
    p.push_back(Step{values[c.below(std::size(values))], static_cast<std::int32_t>(1 + c.below(3)), c.below(1 << 16)});
  }
  return p;
}

inline std::size_t generateList(Choices& c, Scenario& s, int depth) {
  const std::size_t index = s.lists.size();
  s.lists.emplace_back();
  ListPlan l;
  l.kind = static_cast<Kind>(c.below(kindCount));
  l.lower = static_cast<Int>(c.below(2001)) - 1000;
  const std::size_t most = mostOf(l.kind);
  const bool past = !c.chance(1, 8);
  std::size_t count = past ? most + 1 + c.below(most / 2) : c.below(most + 1);
  if (l.kind == Kind::actNonEmpty) count = std::max<std::size_t>(count, 1);
  std::size_t byteless = !past            ? c.below(count + 1)
                         : c.chance(1, 2) ? most + 1 + c.below(count - most)
                                          : c.below(most + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const bool none = c.below(count - i) < byteless;
    if (none) --byteless;
    l.elements.push_back(generateProgram(c, s, depth, none, past));
  }
  s.lists[index] = std::move(l);
  return index;
}

} // namespace detail

inline Scenario generate(Choices& c) {
  static constexpr Int capacities[] = {1, 7, 64, 300, 1024, 4096, 16384, 20000};
  Scenario s;
  s.setup = static_cast<Setup>(c.below(setupCount));
  s.capacity = capacities[c.below(std::size(capacities))];
  s.filled = static_cast<Int>(c.below(1 << 16));
  s.start = static_cast<Int>(c.chance(1, 2) ? c.below(128) : c.below(1 << 16));
  s.pattern = static_cast<std::uint32_t>(c.below(std::uint64_t{1} << 32));
  detail::generateList(c, s, 0);
  return s;
}

inline std::string describe(const Scenario& s) {
  static constexpr const char* setups[] = {"fresh", "partly written", "fully written",
                                           "grown", "borrowed bytes", "borrowed data"};
  static constexpr const char* kinds[] = {"strings", "acts", "non-empty acts", "array of acts"};
  static constexpr const char* ops[] = {"putByte",
                                        "putFS",
                                        "word32",
                                        "word64",
                                        "intForm",
                                        "fixed32",
                                        "word64s",
                                        "putAt",
                                        "otherCursor",
                                        "seekForward",
                                        "seekBack",
                                        "seekBelowStart",
                                        "seekPastCapacity",
                                        "seekToElementStart",
                                        "writableData",
                                        "handleData",
                                        "dataHandle",
                                        "binBuffer",
                                        "expand",
                                        "list",
                                        "fail",
                                        "secondSeek",
                                        "secondWrite",
                                        "secondRead",
                                        "secondBuffer",
                                        "secondData",
                                        "secondFile",
                                        "keepBlock",
                                        "keptStore",
                                        "grownBelowStart"};
  static_assert(std::size(ops) == opCount);
  std::string out = std::string("handle: ") + setups[static_cast<int>(s.setup)] + ", capacity " +
                    std::to_string(s.capacity) + ", filled " + std::to_string(s.filled) + ", start " +
                    std::to_string(s.start) + "\n";
  for (std::size_t l = 0; l < s.lists.size(); ++l) {
    const ListPlan& list = s.lists[l];
    out += "list " + std::to_string(l) + ": " + kinds[static_cast<int>(list.kind)] + ", " +
           std::to_string(list.elements.size()) + " elements, bound " + std::to_string(mostOf(list.kind)) + "\n";
    for (std::size_t e = 0; e < list.elements.size(); ++e) {
      if (list.elements[e].empty()) continue;
      out += "  " + std::to_string(e) + ":";
      for (const Step& st : list.elements[e]) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely of concatenated temporaries here.
        out += ' ';
        out += ops[static_cast<int>(st.op)];
        out += ' ';
        if (st.op == Op::list) {
          out += std::to_string(st.list);
          if (st.catches) out += " caught";
        } else {
          out += std::to_string(st.amount);
          out += '/';
          out += std::to_string(st.value);
        }
        out += ';';
      }
      out += "\n";
    }
  }
  return out;
}

} // namespace handlecodec::list_model
