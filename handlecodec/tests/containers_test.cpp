#include "handlecodec/tests/support.h"
#include "platform/testing/heap_bytes.h"
#include "platform/testing/test_kit.h"

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace handlecodec {
namespace {

using namespace handlecodec::testing;

constexpr auto bytesList = binaryList<binaryWord8>;
constexpr auto intList = binaryList<binaryInt>;
constexpr auto unitList = binaryList<binaryUnit>;

TEST(ListRecord, CountThenElements) {
  EXPECT_EQ(encode(bytesList, {}), (Bytes{0}));
  EXPECT_EQ(encode(bytesList, {1, 2, 3}), (Bytes{3, 1, 2, 3}));
  EXPECT_EQ(decodeAll(bytesList, {0}), Bytes{});
  EXPECT_EQ(decodeAll(intList, {2, 0x7F, 0xC0, 0}), (std::vector<Int>{-1, 64}));
  // Count widths: 63 takes one byte, 64 two.
  EXPECT_EQ(encode(bytesList, Bytes(63, 0)).front(), 0x3F);
  const Bytes sixtyFour = encode(bytesList, Bytes(64, 0));
  EXPECT_EQ((Bytes{sixtyFour[0], sixtyFour[1]}), (Bytes{0xC0, 0}));
}

TEST(ListRecord, ByteListWorkersMatchTheListRecordOverBytes) {
  BinHandle h = openBinMem(1);
  putByteList(h, Bytes{1, 2, 3});
  EXPECT_EQ(written(h), encode(bytesList, {1, 2, 3}));
  BinHandle r = handleOver({3, 1, 2, 3});
  EXPECT_EQ(getByteList(r), (Bytes{1, 2, 3}));
  EXPECT_EQ(r.cursor(), 4);
}

TEST(ListRecord, CountsBeyondTheInputFailAtTheCapacity) {
  // The byte list reads up to the capacity, as byte-by-byte reads would, then fails.
  BinHandle bytes = handleOver({5, 1, 2});
  expectEndOfInput([&] { getByteList(bytes); });
  EXPECT_EQ(bytes.cursor(), 3);
  BinHandle elements = handleOver({5, 1, 2});
  expectEndOfInput([&] { bytesList.get(elements); });
  EXPECT_EQ(elements.cursor(), 3);
  // A huge count reserves nothing it cannot back.
  BinHandle huge = handleOver({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 1});
  expectEndOfInput([&] { intList.get(huge); });
}

TEST(ListRecord, NegativeCountsReadUntilTheInputEndsAndNeverLoopOverNothing) {
  // -1: elements of one byte are read until the capacity, then end of input.
  BinHandle bytes = handleOver({0x7F, 1, 2, 3});
  expectEndOfInput([&] { bytesList.get(bytes); });
  EXPECT_EQ(bytes.cursor(), 4);
  BinHandle raw = handleOver({0x7F, 1, 2, 3});
  expectEndOfInput([&] { getByteList(raw); });
  EXPECT_EQ(raw.cursor(), 4);
  // Elements of no bytes would count down forever: end of input at once.
  BinHandle units = handleOver({0x7F});
  expectEndOfInput([&] { unitList.get(units); });
  EXPECT_EQ(units.cursor(), 1);
  // A count read as 2^32 + 5 is 5 (the low 32 bits).
  EXPECT_EQ(decodeAll(unitList, {0x85, 0x80, 0x80, 0x80, 0x10}).size(), 5u);
}

TEST(ListRecord, ElementsOfNoBytesAreBoundedPerList) {
  const std::vector<Unit> most(256);
  EXPECT_EQ(encode(unitList, most), (Bytes{0x80, 0x02}));
  EXPECT_EQ(decodeAll(unitList, {0x80, 0x02}), most);
  // One more (a count of 257), or a count of 2^31 - 1 from five bytes, is more than the input can
  // back.
  BinHandle more = handleOver({0x81, 0x02});
  expectEndOfInput([&] { unitList.get(more); });
  BinHandle huge = handleOver({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
  expectEndOfInput([&] { unitList.get(huge); });
  // Nested lists of them stay linear in the input.
  static constexpr auto nested = binaryList<unitList>;
  Bytes stream{0xFF, 0xFF, 0x03};
  for (int i = 0; i < 64; ++i) stream.insert(stream.end(), {0xFF, 0xFF, 0x03});
  BinHandle h = handleOver(stream);
  expectEndOfInput([&] { nested.get(h); });
}

// Larger values of no bytes count by their size: 256 bytes of them per list.
TEST(ListRecord, ElementsOfNoBytesAreBoundedByTheirSize) {
  static constexpr auto pairs = binaryList<binaryPair<binaryUnit, binaryUnit>>;
  EXPECT_EQ(decodeAll(pairs, {0x80, 0x01}).size(), 128u);
  BinHandle morePairs = handleOver({0x81, 0x01});
  expectEndOfInput([&] { pairs.get(morePairs); });
  static constexpr auto sevens =
      binaryList<binaryTuple<binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit>>;
  EXPECT_EQ(decodeAll(sevens, {0x24}).size(), 36u);
  BinHandle moreSevens = handleOver({0x25});
  expectEndOfInput([&] { sevens.get(moreSevens); });
}

// What a reader refuses is refused when written, before any byte: more elements that hold nothing
// and take no bytes than the reader takes, in a list, a non-empty list or an array.
TEST(ListRecord, WritersRefuseMoreElementsOfNoBytesThanAReaderTakes) {
  static constexpr auto unitPairs = binaryList<binaryPair<binaryUnit, binaryUnit>>;
  static constexpr auto unitNonEmpty = binaryNonEmpty<binaryUnit>;
  static constexpr auto unitArray = binaryArray<binaryInt, binaryUnit>;
  struct Writer {
    std::function<void(BinHandle&, std::size_t)> write;
    std::size_t most;
  };
  const Writer writers[] = {
      {[](BinHandle& h, std::size_t n) { unitList.put_(h, std::vector<Unit>(n)); }, 256},
      {[](BinHandle& h, std::size_t n) { unitPairs.put_(h, std::vector<std::pair<Unit, Unit>>(n)); }, 128},
      {[](BinHandle& h, std::size_t n) {
         unitNonEmpty.put_(h, NonEmpty<Unit>{Unit{}, std::vector<Unit>(n - 1)});
       },
       256},
      {[](BinHandle& h, std::size_t n) {
         unitArray.put_(h, Array<Int, Unit>(0, static_cast<Int>(n) - 1, std::vector<Unit>(n)));
       },
       256},
  };
  for (std::size_t w = 0; w < std::size(writers); ++w) {
    BinHandle h = openBinMem(8);
    putByte(h, 0x2A);
    EXPECT_THROW(writers[w].write(h, writers[w].most + 1), std::invalid_argument) << w;
    EXPECT_EQ(written(h), (Bytes{0x2A})) << w;
    writers[w].write(h, writers[w].most);
    EXPECT_GT(h.cursor(), 1) << w;
  }
  // Elements that take bytes are not limited.
  EXPECT_EQ(encode(binaryList<binaryBool>, std::vector<bool>(257)).size(), 259u);
}

// Element records of the caller's own that write nothing: of an empty type; of a type holding a
// value, read back as the one value it is written from; and of numbered values whose numbers live
// outside the bytes, a reader counting them out itself (reset before each read below).
struct Nothing {
  friend bool operator==(const Nothing&, const Nothing&) = default;
};
void putNothing(BinHandle&, const Nothing&) {}
Nothing getNothing(BinHandle&) { return {}; }
constexpr auto binaryNothing = recordFromPut_<Nothing, &putNothing, &getNothing>();

struct Tag {
  std::int32_t value = 7;
  friend bool operator==(const Tag&, const Tag&) = default;
};
void putTag(BinHandle&, const Tag&) {}
Tag getTag(BinHandle&) { return {}; }
constexpr auto binaryTag = recordFromPut_<Tag, &putTag, &getTag>();

struct Ticket {
  std::int32_t number;
  friend auto operator<=>(const Ticket&, const Ticket&) = default;
};
std::int32_t ticketsRead = 0;
void putTicket(BinHandle&, const Ticket&) {}
Ticket getTicket(BinHandle&) { return Ticket{ticketsRead++}; }
constexpr auto binaryTicket = recordFromPut_<Ticket, &putTicket, &getTicket>();

// Some values take a byte and some none: a set mark is the byte AB, a clear one nothing, and a
// reader takes the mark as set when the next byte is AB.
struct Mark {
  bool set;
  friend bool operator==(const Mark&, const Mark&) = default;
};
void putMark(BinHandle& h, const Mark& m) {
  if (m.set) putByte(h, 0xAB);
}
Mark getMark(BinHandle& h) {
  const bool set = h.cursor() < h.capacity() && h.data()[h.cursor()] == 0xAB;
  if (set) (void)getByte(h);
  return Mark{set};
}
constexpr auto binaryMark = recordFromPut_<Mark, &putMark, &getMark>();

// Interned strings kept outside the bytes: written as nothing, each read as "x".
UserData stringsOfNoBytes() {
  UserData data = newWriteState({}, {}, [](BinHandle&, const platform::compiler::FastString&) {});
  data.ud_get_fs = [](BinHandle&) { return platform::compiler::mkFastString("x"); };
  return data;
}

// A list of `elements` elements, and whether a reader takes it back.
struct Count {
  std::size_t elements;
  bool readsBack;
};
std::vector<Count> boundedAt(std::size_t most) { return {{1, true}, {most, true}, {most + 1, false}}; }
const std::vector<Count> unbounded{{257, true}, {600, true}};

// The list form as a writer without any bound makes it: the count, then each element through its
// own record.
template <const auto& Elem> Bytes unboundedListForm(const std::vector<RecordValue<Elem>>& xs, const UserData& hooks) {
  BinHandle h = setUserData(openBinMem(8), hooks);
  putCountForm(h, xs.size());
  for (const auto& x : xs) Elem.put_(h, x);
  return written(h);
}

// The writer takes `value` exactly when a reader takes back `form`, the bytes written without the
// bound; it then writes those bytes, which read back as `value`. A refusal is std::invalid_argument
// with the handle as it was: cursor, capacity, buffer, high-water mark and every byte.
template <const auto& Container, class C>
void expectWriterTakesWhatAReaderTakes(const C& value, const Bytes& form, bool readsBack, const UserData& hooks) {
  ticketsRead = 0;
  BinHandle r = setUserData(handleOver(form), hooks);
  bool readerTakes = true;
  try {
    const bool same = Container.get(r) == value;
    EXPECT_TRUE(same);
    EXPECT_EQ(r.cursor(), static_cast<Int>(form.size()));
  } catch (const platform::base::IOError& e) {
    readerTakes = false;
    EXPECT_EQ(e.kind(), platform::base::IOErrorKind::EndOfFile);
  }
  EXPECT_EQ(readerTakes, readsBack);

  BinHandle w = setUserData(openBinMem(16), hooks);
  for (Byte b = 0; b < 16; ++b) putByte(w, static_cast<Byte>(0xE0 + b));
  seekBin(w, 5);
  const Bytes before(w.data(), w.data() + 16);
  const Byte* buffer = w.data();
  bool writerTakes = true;
  try {
    Container.put_(w, value);
  } catch (const std::invalid_argument&) {
    writerTakes = false;
  }
  EXPECT_EQ(writerTakes, readsBack);
  if (writerTakes) {
    EXPECT_EQ(Bytes(w.data() + 5, w.data() + w.cursor()), form);
  } else {
    EXPECT_EQ(w.cursor(), 5);
    EXPECT_EQ(w.capacity(), 16);
    EXPECT_EQ(w.data(), buffer);
    EXPECT_EQ(w.written(), 16);
    EXPECT_EQ(Bytes(w.data(), w.data() + 16), before);
  }
}

// For each count: a list, a non-empty list, an array and (of values that order and differ) a set
// of that many elements made by `make`.
template <const auto& Elem>
void expectListWritersTakeWhatReadersTake(const char* name, const std::vector<Count>& counts,
                                          RecordValue<Elem> (*make)(std::size_t),
                                          const UserData& hooks = inlineStrings()) {
  using T = RecordValue<Elem>;
  for (const Count& count : counts) {
    SCOPED_TRACE(std::string(name) + ", " + std::to_string(count.elements) + " elements");
    std::vector<T> xs;
    for (std::size_t i = 0; i < count.elements; ++i) xs.push_back(make(i));
    const Bytes form = unboundedListForm<Elem>(xs, hooks);
    expectWriterTakesWhatAReaderTakes<binaryList<Elem>>(xs, form, count.readsBack, hooks);
    expectWriterTakesWhatAReaderTakes<binaryNonEmpty<Elem>>(NonEmpty<T>::fromVector(xs), form, count.readsBack, hooks);
    const auto upper = static_cast<Int>(xs.size()) - 1;
    Bytes bounds = encode(binaryInt, 0);
    const Bytes upperBytes = encode(binaryInt, upper);
    bounds.insert(bounds.end(), upperBytes.begin(), upperBytes.end());
    bounds.insert(bounds.end(), form.begin(), form.end());
    expectWriterTakesWhatAReaderTakes<binaryArray<binaryInt, Elem>>(Array<Int, T>(0, upper, xs), bounds,
                                                                    count.readsBack, hooks);
    if constexpr (std::totally_ordered<T>) {
      const std::set<T> set(xs.begin(), xs.end());
      if (set.size() == xs.size())
        expectWriterTakesWhatAReaderTakes<binarySet<Elem>>(
            set, unboundedListForm<Elem>(std::vector<T>(set.begin(), set.end()), hooks), count.readsBack, hooks);
    }
  }
}

constexpr auto unitPair = binaryPair<binaryUnit, binaryUnit>;
constexpr auto unitRatio = binaryRatio<binaryUnit>;
constexpr auto unitPairRatio = binaryRatio<unitPair>;

// Every writer of the list form takes exactly the lists a reader takes back: a reader takes 256
// bytes of elements that take no bytes (256 / the size of one, at least one), whatever makes them
// take none (units, tuples and ratios of them, values of the caller's own records or hooks), and
// any number of elements that take bytes; of elements that take bytes only sometimes, what counts
// is how many take none.
TEST(ListRecord, WritersTakeExactlyTheListsAReaderTakes) {
  using platform::compiler::FastString;
  expectListWritersTakeWhatReadersTake<binaryUnit>("unit", boundedAt(256), [](std::size_t) { return Unit{}; });
  expectListWritersTakeWhatReadersTake<unitPair>("pair of units", boundedAt(128),
                                                 [](std::size_t) { return std::pair<Unit, Unit>{}; });
  expectListWritersTakeWhatReadersTake<binaryTuple<binaryUnit, binaryUnit, binaryUnit>>(
      "triple of units", boundedAt(85), [](std::size_t) { return std::tuple<Unit, Unit, Unit>{}; });
  expectListWritersTakeWhatReadersTake<
      binaryTuple<binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit, binaryUnit>>(
      "seven units", boundedAt(36), [](std::size_t) { return std::tuple<Unit, Unit, Unit, Unit, Unit, Unit, Unit>{}; });
  expectListWritersTakeWhatReadersTake<unitRatio>("ratio of units", boundedAt(128),
                                                  [](std::size_t) { return PlainRatio<Unit>{}; });
  expectListWritersTakeWhatReadersTake<binaryPair<binaryUnit, unitRatio>>(
      "unit and ratio of units", boundedAt(85), [](std::size_t) { return std::pair<Unit, PlainRatio<Unit>>{}; });
  expectListWritersTakeWhatReadersTake<unitPairRatio>("ratio of pairs of units", boundedAt(64),
                                                      [](std::size_t) { return PlainRatio<std::pair<Unit, Unit>>{}; });
  expectListWritersTakeWhatReadersTake<binaryNothing>("empty type of the caller's", boundedAt(256),
                                                      [](std::size_t) { return Nothing{}; });
  expectListWritersTakeWhatReadersTake<binaryTag>("value of the caller's written as nothing", boundedAt(64),
                                                  [](std::size_t) { return Tag{}; });
  expectListWritersTakeWhatReadersTake<binaryPair<binaryUnit, binaryTag>>(
      "unit and value written as nothing", boundedAt(32), [](std::size_t) { return std::pair<Unit, Tag>{}; });
  expectListWritersTakeWhatReadersTake<binaryTicket>(
      "numbered values written as nothing", boundedAt(64),
      [](std::size_t i) { return Ticket{static_cast<std::int32_t>(i)}; });
  expectListWritersTakeWhatReadersTake<binaryFastString>(
      "strings whose hooks write nothing", boundedAt(256 / sizeof(FastString)),
      [](std::size_t) { return platform::compiler::mkFastString("x"); }, stringsOfNoBytes());
  // The first 64 marks are set: 320 marks hold 256 clear ones, 321 one too many.
  expectListWritersTakeWhatReadersTake<binaryMark>("marks, 64 set", {{257, true}, {320, true}, {321, false}},
                                                   [](std::size_t i) { return Mark{i < 64}; });

  expectListWritersTakeWhatReadersTake<binaryFastString>(
      "strings written in full", unbounded, [](std::size_t) { return platform::compiler::mkFastString("ab"); });
  expectListWritersTakeWhatReadersTake<binaryMaybe<binaryUnit>>("optional units", unbounded, [](std::size_t i) {
    return i % 2 ? std::optional<Unit>() : std::optional<Unit>(Unit{});
  });
  expectListWritersTakeWhatReadersTake<binaryEither<binaryUnit, binaryUnit>>(
      "either units", unbounded, [](std::size_t i) { return i % 2 ? Left<Unit>(Unit{}) : Right<Unit>(Unit{}); });
  expectListWritersTakeWhatReadersTake<binaryPair<binaryUnit, binaryBool>>(
      "unit and bool", unbounded, [](std::size_t i) {
        return std::pair<Unit, bool>{Unit{}, i % 2 == 0};
      });
  expectListWritersTakeWhatReadersTake<binaryTuple<binaryTag, binaryUnit, binaryWord8>>(
      "value written as nothing, unit and byte", unbounded, [](std::size_t i) {
        return std::tuple<Tag, Unit, Byte>{Tag{}, Unit{}, static_cast<Byte>(i)};
      });
  expectListWritersTakeWhatReadersTake<binaryRatio<binaryWord8>>("ratio of bytes", unbounded, [](std::size_t i) {
    return PlainRatio<Byte>{static_cast<Byte>(i), 1};
  });
  expectListWritersTakeWhatReadersTake<unitList>("lists of units", unbounded,
                                                 [](std::size_t i) { return std::vector<Unit>(i % 3); });
}

// Interned strings as a writer that remembers them writes them: a string's first mention is -1
// and then the string in the byte-string form, each later one its index among the strings
// mentioned so far, in the Int form. The reader learns each string at its first mention.
UserData rememberingStrings() {
  using platform::compiler::FastString;
  auto indices = std::make_shared<std::unordered_map<std::int32_t, Int>>();
  auto learned = std::make_shared<std::vector<FastString>>();
  UserData data = newWriteState({}, {}, [indices](BinHandle& h, const FastString& s) {
    const auto [entry, first] = indices->try_emplace(s.uniqueKey(), static_cast<Int>(indices->size()));
    putIntForm(h, first ? -1 : entry->second);
    if (first) putFS(h, s);
  });
  data.ud_get_fs = [learned](BinHandle& h) {
    const Int index = getIntForm(h);
    if (index == -1) {
      const auto n = static_cast<std::size_t>(getBytesLength(h));
      return learned->emplace_back(platform::compiler::mkFastStringBytes(h.readBytes(n), n));
    }
    if (index < 0 || static_cast<std::size_t>(index) >= learned->size())
      throw std::out_of_range("index " + std::to_string(index) + " not yet defined");
    return (*learned)[static_cast<std::size_t>(index)];
  };
  return data;
}

// `count` mentions of `distinct` strings in turn, s0000, s0001, ...: in lexical order, as a set
// lists them.
std::vector<platform::compiler::FastString> stringsOf(std::size_t count, std::size_t distinct) {
  std::vector<platform::compiler::FastString> out;
  for (std::size_t i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "s%04zu", i % distinct);
    out.push_back(platform::compiler::mkFastString(name));
  }
  return out;
}

// The writers of the list form over interned strings (a list, a non-empty list, an array and a
// set), each with its reader. A set takes distinct strings only, in their lexical order.
struct StringListWriter {
  const char* name;
  std::function<void(BinHandle&, const std::vector<platform::compiler::FastString>&)> write;
  std::function<std::vector<platform::compiler::FastString>(BinHandle&)> read;
  bool distinctOnly = false;
};
std::vector<StringListWriter> stringListWriters() {
  using platform::compiler::FastString;
  using platform::compiler::LexicalFastString;
  using Strings = std::vector<FastString>;
  static constexpr auto list = binaryList<binaryFastString>;
  static constexpr auto nonEmpty = binaryNonEmpty<binaryFastString>;
  static constexpr auto array = binaryArray<binaryInt, binaryFastString>;
  static constexpr auto set = binarySet<binaryLexicalFastString>;
  return {
      {"list", [](BinHandle& h, const Strings& xs) { list.put_(h, xs); }, [](BinHandle& h) { return list.get(h); }},
      {"non-empty list",
       [](BinHandle& h, const Strings& xs) { nonEmpty.put_(h, NonEmpty<FastString>::fromVector(xs)); },
       [](BinHandle& h) { return nonEmpty.get(h).items(); }},
      {"array",
       [](BinHandle& h, const Strings& xs) {
         array.put_(h, Array<Int, FastString>(0, static_cast<Int>(xs.size()) - 1, xs));
       },
       [](BinHandle& h) { return array.get(h).definedElements(); }},
      {"set",
       [](BinHandle& h, const Strings& xs) {
         std::set<LexicalFastString> lexical;
         for (const auto& s : xs) lexical.insert(LexicalFastString{s});
         set.put_(h, lexical);
       },
       [](BinHandle& h) {
         Strings out;
         for (const auto& s : set.get(h)) out.push_back(s.fs);
         return out;
       },
       true},
  };
}

// A hook that remembers what it has written sees every element once, at its place in the list:
// past the bound (32 strings) as below it, the first mention of a string carries its text.
TEST(ListRecord, HooksThatRememberStringsSeeEachElementOnce) {
  using platform::compiler::mkFastString;
  // 33 mentions of "a" and "b" in turn: the count, both strings in full, then indices 0 and 1.
  std::vector<platform::compiler::FastString> ab;
  for (int i = 0; i < 33; ++i) ab.push_back(mkFastString(i % 2 ? "b" : "a"));
  Bytes form{0x21, 0x7F, 0x01, 'a', 0x7F, 0x01, 'b'};
  for (int i = 2; i < 33; ++i) form.push_back(static_cast<Byte>(i % 2));
  EXPECT_EQ(encode(binaryList<binaryFastString>, ab, setUserData(openBinMem(8), rememberingStrings())), form);

  struct Case {
    std::size_t count;
    std::size_t distinct;
  };
  for (const Case c : {Case{33, 33}, Case{40, 3}, Case{1000, 1000}, Case{1000, 37}}) {
    const auto xs = stringsOf(c.count, c.distinct);
    for (const StringListWriter& writer : stringListWriters()) {
      if (writer.distinctOnly && c.distinct < c.count) continue;
      SCOPED_TRACE(std::string(writer.name) + ", " + std::to_string(c.count) + " mentions of " +
                   std::to_string(c.distinct) + " strings");
      BinHandle w = setUserData(openBinMem(8), rememberingStrings());
      writer.write(w, xs);
      BinHandle r = setUserData(handleOver(written(w)), rememberingStrings());
      EXPECT_EQ(writer.read(r), xs);
      EXPECT_EQ(r.cursor(), w.cursor());
    }
  }
}

// Every element of an accepted list reaches the hook exactly once.
TEST(ListRecord, HooksRunOncePerElement) {
  struct Case {
    const char* name;
    std::vector<platform::compiler::FastString> strings;
    bool distinct;
  };
  const Case cases[] = {{"distinct strings", stringsOf(1000, 1000), true}, {"one string", stringsOf(1000, 1), false}};
  for (const Case& c : cases) {
    for (const StringListWriter& writer : stringListWriters()) {
      if (writer.distinctOnly && !c.distinct) continue;
      SCOPED_TRACE(std::string(writer.name) + ", " + c.name);
      std::size_t calls = 0;
      BinHandle h = setUserData(openBinMem(8), newWriteState({}, {}, [&calls](BinHandle& hh, const auto& s) {
                                  ++calls;
                                  putFS(hh, s);
                                }));
      writer.write(h, c.strings);
      EXPECT_EQ(calls, c.strings.size());
    }
  }
}

// A record of the caller's own that says nothing of its bytes and holds a list of its own values.
struct Node {
  std::vector<Node> children;
  friend bool operator==(const Node&, const Node&) = default;
};
void putNode(BinHandle& h, const Node& n);
Node getNode(BinHandle& h);
constexpr auto binaryNode = recordFromPut_<Node, &putNode, &getNode>();
// The nodes written so far, and how many there are to write: a writer that writes some again
// stops at the first one too many instead of running on for an exponential time.
std::size_t nodesWritten = 0;
std::size_t nodesToWrite = 0;
// While nodeHeapBefore is set, the most the heap held beyond it when a node was written.
std::size_t nodeHeapBefore = 0;
std::size_t nodeHeapPeak = 0;
void putNode(BinHandle& h, const Node& n) {
  if (++nodesWritten > nodesToWrite) throw std::logic_error("a node written again");
  if (nodeHeapBefore != 0)
    nodeHeapPeak = std::max(nodeHeapPeak, platform::testing::heapBytesAddedSince(nodeHeapBefore));
  binaryList<binaryNode>.put_(h, n.children);
}
Node getNode(BinHandle& h) { return Node{binaryList<binaryNode>.get(h)}; }

// Lists of such values, each longer than the bound and holding the next one first, write each node
// once: the time of writing grows with the nodes, not with two to the power of the depth.
TEST(ListRecord, NestedListsOfUnknownWritesWriteEachNodeOnce) {
  constexpr std::size_t levels = 26;
  constexpr auto width = static_cast<std::size_t>(maxBytelessElementsOf<Node>) + 1;
  ASSERT_EQ(width, 11u);
  Node root;
  Node* level = &root;
  for (std::size_t i = 0; i < levels; ++i) {
    level->children.resize(width);
    level = &level->children.front();
  }
  // Each level: its count (11), the next level, then ten empty lists.
  Bytes form(levels + width + (levels - 1) * (width - 1), 0x00);
  std::fill_n(form.begin(), levels, Byte{0x0B});
  ASSERT_EQ(form.size(), 287u);

  nodesWritten = 0;
  nodesToWrite = levels * width + 1;
  EXPECT_EQ(encode(binaryNode, root), form);
  EXPECT_EQ(nodesWritten, nodesToWrite);
  nodesToWrite = 0;
  EXPECT_EQ(decodeAll(binaryNode, form), root);
}

// Holds its marks as a list: values of the caller's own that say nothing of their bytes, each
// holding a list that may be refused.
struct Bundle {
  std::vector<Mark> marks;
};
void putBundle(BinHandle& h, const Bundle& b) { binaryList<binaryMark>.put_(h, b.marks); }
Bundle getBundle(BinHandle& h) { return Bundle{binaryList<binaryMark>.get(h)}; }
constexpr auto binaryBundle = recordFromPut_<Bundle, &putBundle, &getBundle>();

// A list refused after some of its elements leaves the handle as it was before it: cursor,
// capacity, buffer, high-water mark and every byte below the capacity (those it wrote over, and
// zero past the mark), wherever it starts against the bytes already written and whether or not it
// grew the buffer; what is written next is what it would have been without the refused list, and
// reads back.
TEST(ListRecord, ARefusedListLeavesTheHandleAsItWas) {
  // 64 set marks, then 257 clear ones: 66 bytes written before the 257th clear mark is refused.
  std::vector<Mark> marks(321, Mark{false});
  std::fill_n(marks.begin(), 64, Mark{true});
  const std::string refusal =
      "handlecodec: a list of 321 elements, more than 256 of them of no bytes, does not read back";
  const auto marksInList = [&marks](BinHandle& h) { binaryList<binaryMark>.put_(h, marks); };
  const auto marksInArray = [&marks](BinHandle& h) {
    binaryArray<binaryInt, binaryMark>.put_(h, Array<Int, Mark>(-3, 317, marks));
  };
  const auto marksInNonEmpty = [&marks](BinHandle& h) {
    binaryNonEmpty<binaryMark>.put_(h, NonEmpty<Mark>::fromVector(marks));
  };
  // Eleven bundles (more than the bound of ten), the last of which is refused.
  std::vector<Bundle> bundles(11, Bundle{{Mark{true}, Mark{false}}});
  bundles.back().marks = marks;
  const auto bundlesInList = [&bundles](BinHandle& h) { binaryList<binaryBundle>.put_(h, bundles); };

  struct Case {
    const char* name;
    Int capacity;
    Int filled; // bytes written before, E0, E1, ...
    Int at;     // where the list starts
    std::function<void(BinHandle&)> write;
  };
  const Case cases[] = {
      {"at the mark", 128, 1, 1, marksInList},
      {"at the mark, growing", 8, 1, 1, marksInList},
      {"below the mark", 128, 100, 3, marksInList},
      {"across the mark", 128, 30, 10, marksInList},
      {"across the mark, growing", 32, 20, 8, marksInList},
      {"past the mark", 128, 4, 20, marksInList},
      {"below the capacity, growing", 16, 16, 5, marksInList},
      {"array across the mark, growing", 32, 20, 8, marksInArray},
      {"non-empty list across the mark", 128, 30, 10, marksInNonEmpty},
      {"in a list of values holding lists, growing", 32, 20, 8, bundlesInList},
      {"in a list of values holding lists, below the mark", 512, 400, 8, bundlesInList},
  };
  const auto follow = stringsOf(40, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto prepare = [&c] {
      BinHandle h = setUserData(openBinMem(c.capacity), rememberingStrings());
      for (Int i = 0; i < c.filled; ++i) putByte(h, static_cast<Byte>(0xE0 + i));
      seekBin(h, c.at);
      return h;
    };
    BinHandle h = prepare();
    const Byte* buffer = h.data();
    const Bytes before(h.data(), h.data() + c.capacity);
    EXPECT_EQ(platform::testing::refusalOf([&] { c.write(h); }), refusal);
    EXPECT_EQ(h.cursor(), c.at);
    EXPECT_EQ(h.capacity(), c.capacity);
    EXPECT_EQ(h.data(), buffer);
    EXPECT_EQ(h.written(), c.filled);
    EXPECT_EQ(Bytes(h.data(), h.data() + c.capacity), before);

    BinHandle twin = prepare();
    for (BinHandle* w : {&h, &twin}) {
      binaryList<binaryFastString>.put_(*w, follow);
      binaryWord64.put_(*w, 0x0123456789ABCDEFull);
    }
    EXPECT_EQ(h.cursor(), twin.cursor());
    EXPECT_EQ(h.written(), twin.written());
    ASSERT_EQ(h.capacity(), twin.capacity());
    EXPECT_EQ(Bytes(h.data(), h.data() + h.capacity()), Bytes(twin.data(), twin.data() + twin.capacity()));
    BinHandle r = setUserData(handleOver(written(h)), rememberingStrings());
    seekBin(r, c.at);
    EXPECT_EQ(binaryList<binaryFastString>.get(r), follow);
    EXPECT_EQ(binaryWord64.get(r), 0x0123456789ABCDEFull);
  }
}

// A second cursor of the store that a hook moved past the capacity its refused list puts back
// stands past the end: reading through it is the end-of-input error, never a read past the
// buffer, and writing through it grows the buffer as a write past the capacity does.
TEST(ListRecord, ACursorLeftPastTheCapacityARefusedListPutBackReadsNothing) {
  std::optional<BinHandle> second;
  const UserData takingACursor = newWriteState({}, {}, [&second](BinHandle& h, const platform::compiler::FastString&) {
    if (second) return;
    second = h.withOwnCursor();
    seekBin(*second, 200);
    putByte(*second, 0xAB);
  });
  BinHandle h = setUserData(openBinMem(64), takingACursor);
  seekBin(h, 3);
  EXPECT_NE(platform::testing::refusalOf([&] { binaryList<binaryFastString>.put_(h, stringsOf(40, 1)); }), "");
  ASSERT_EQ(h.capacity(), 64);
  ASSERT_TRUE(second.has_value());
  ASSERT_EQ(second->cursor(), 201);
  expectEndOfInput([&] { (void)getByte(*second); });
  expectEndOfInput([&] { (void)binaryInt.get(*second); });
  expectEndOfInput([&] { (void)binaryByteString.get(*second); });
  expectEndOfInput([&] { (void)binaryList<binaryInt>.get(*second); });
  EXPECT_EQ(second->cursor(), 201);
  putByte(*second, 0xCD);
  EXPECT_EQ(h.capacity(), 256);
  EXPECT_EQ(h.data()[201], 0xCD);
}

// An element whose writer stores one byte, then, when told to, throws an error of its own.
struct Failing {
  bool fails = false;
};
void putFailing(BinHandle& h, const Failing& f) {
  putByte(h, 0xF0);
  if (f.fails) throw std::runtime_error("the element failed");
}
Failing getFailing(BinHandle& h) { return Failing{getByte(h) != 0xF0}; }
constexpr auto binaryFailing = recordFromPut_<Failing, &putFailing, &getFailing>();

// An element's own exception passes through the list writer. Within the bound of elements of no
// bytes the writer keeps no undo, so the handle keeps what the list wrote before it; past the
// bound the writer counts the elements and puts the handle back, as for a refusal.
TEST(ListRecord, AnElementsOwnExceptionLeavesTheListWithinTheBoundAndPutsBackOnePastIt) {
  static_assert(maxBytelessElementsOf<Failing> == 256);
  const auto failingAt = [](std::size_t count, std::size_t at) {
    std::vector<Failing> xs(count);
    xs[at].fails = true;
    return xs;
  };
  BinHandle within = openBinMem(64);
  putByte(within, 0x11);
  EXPECT_THROW(binaryList<binaryFailing>.put_(within, failingAt(3, 1)), std::runtime_error);
  EXPECT_EQ(written(within), (Bytes{0x11, 0x03, 0xF0, 0xF0}));

  BinHandle past = openBinMem(512);
  std::memset(past.writableData(), 0x5A, 512);
  seekBin(past, 1);
  EXPECT_THROW(binaryList<binaryFailing>.put_(past, failingAt(300, 100)), std::runtime_error);
  EXPECT_EQ(past.cursor(), 1);
  EXPECT_EQ(Bytes(past.data(), past.data() + 512), Bytes(512, 0x5A));
}

// An amount of the caller's own: a LEB128 integer, or no bytes at all for zero.
struct Amount {
  Int n;
};
void putAmount(BinHandle& h, const Amount& a) {
  if (a.n != 0) binaryInt.put_(h, a.n);
}
Amount getAmount(BinHandle& h) { return Amount{binaryInt.get(h)}; }
constexpr auto binaryAmount = recordFromPut_<Amount, &putAmount, &getAmount>();

// Long lists written over bytes already written, refused after many bytes: every byte they wrote
// over is put back, whatever the writer (byte by byte, LEB128 a word at a time, the hook's own
// stores through writableData), wherever the list starts and whether or not it grew the buffer.
TEST(ListRecord, ALongRefusedListPutsBackEveryByteItWroteOver) {
  constexpr Int full = 16 * 1024;
  const auto marks = [](std::size_t set) {
    std::vector<Mark> xs(set + 257, Mark{false});
    std::fill_n(xs.begin(), set, Mark{true});
    return xs;
  };
  const auto amounts = [](std::size_t set) {
    std::vector<Amount> xs(set + 300, Amount{0});
    for (std::size_t i = 0; i < set; ++i) xs[i].n = static_cast<Int>(i * 2654435761u);
    return xs;
  };
  // Strings that a hook stores itself, straight into the buffer; the empty ones take no bytes, and
  // "inner" writes a list of 300 set and 257 clear marks, refused, then a byte.
  const UserData storing = newWriteState({}, {}, [marks](BinHandle& h, const platform::compiler::FastString& s) {
    const auto bytes = s.bytes();
    if (bytes.empty()) return;
    if (s == platform::compiler::mkFastString("inner")) {
      EXPECT_NE(platform::testing::refusalOf([&] { binaryList<binaryMark>.put_(h, marks(300)); }), "");
      putByte(h, 0x1E);
      return;
    }
    const Int at = h.cursor();
    if (at + static_cast<Int>(bytes.size()) > h.capacity()) expandBin(h, at + static_cast<Int>(bytes.size()));
    std::memcpy(h.writableData() + at, bytes.data(), bytes.size());
    seekBin(h, at + static_cast<Int>(bytes.size()));
  });
  const auto strings = [](std::size_t set) {
    std::vector<platform::compiler::FastString> xs = stringsOf(set, 97);
    xs.resize(set + 64, platform::compiler::mkFastString(""));
    return xs;
  };
  struct Case {
    std::string name;
    Int capacity;
    Int at;
    std::function<void(BinHandle&)> write;
  };
  std::vector<Case> cases;
  for (const std::size_t set : {100u, 127u, 128u, 129u, 1000u, 5000u, 15000u})
    for (const Int at : {0, 7, 1000}) {
      const std::string where = " from " + std::to_string(at);
      cases.push_back({std::to_string(set) + " marks" + where, full, at,
                       [xs = marks(set)](BinHandle& h) { binaryList<binaryMark>.put_(h, xs); }});
      cases.push_back({std::to_string(set) + " amounts" + where, full, at,
                       [xs = amounts(set)](BinHandle& h) { binaryList<binaryAmount>.put_(h, xs); }});
    }
  for (const std::size_t set : {10u, 1000u})
    cases.push_back({std::to_string(set) + " stored strings", full, 3,
                     [xs = strings(set)](BinHandle& h) { binaryList<binaryFastString>.put_(h, xs); }});
  cases.push_back({"strings holding refused lists", full, 3, [xs = strings(40)](BinHandle& h) {
                     auto inner = xs;
                     for (std::size_t i = 0; i < 40; i += 9) inner[i] = platform::compiler::mkFastString("inner");
                     binaryList<binaryFastString>.put_(h, inner);
                   }});
  cases.push_back(
      {"marks, growing", 2048, 5, [xs = marks(5000)](BinHandle& h) { binaryList<binaryMark>.put_(h, xs); }});
  cases.push_back(
      {"amounts, growing", 2048, 5, [xs = amounts(5000)](BinHandle& h) { binaryList<binaryAmount>.put_(h, xs); }});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BinHandle h = setUserData(openBinMem(c.capacity), storing);
    for (Int i = 0; i < c.capacity; ++i) h.writableData()[i] = static_cast<Byte>(i * 7 + i / 251);
    seekBin(h, c.at);
    const Byte* buffer = h.data();
    const Bytes before(h.data(), h.data() + c.capacity);
    EXPECT_NE(platform::testing::refusalOf([&] { c.write(h); }), "");
    EXPECT_EQ(h.cursor(), c.at);
    EXPECT_EQ(h.capacity(), c.capacity);
    EXPECT_EQ(h.data(), buffer);
    EXPECT_EQ(h.written(), c.capacity);
    EXPECT_TRUE(Bytes(h.data(), h.data() + c.capacity) == before);
    // The handle writes on as before.
    binaryFixedLengthEncoding<std::uint32_t>.put_(h, {0x01234567u});
    EXPECT_EQ(Bytes(h.data() + c.at, h.data() + c.at + 5), (Bytes{0x01, 0x23, 0x45, 0x67, before[c.at + 4]}));
  }

  // In a list that is not refused, a refused list inside leaves the bytes as if it had not been
  // written: "inner" then writes what the one-byte string 1E writes.
  auto inner = stringsOf(40, 97);
  auto same = inner;
  for (std::size_t i = 0; i < inner.size(); i += 9) {
    inner[i] = platform::compiler::mkFastString("inner");
    same[i] = platform::compiler::mkFastString("\x1E");
  }
  std::vector<BinHandle> handles;
  for (const auto* xs : {&inner, &same}) {
    BinHandle& h = handles.emplace_back(setUserData(openBinMem(full), storing));
    for (Int i = 0; i < full; ++i) h.writableData()[i] = static_cast<Byte>(i * 7 + i / 251);
    seekBin(h, 3);
    binaryList<binaryFastString>.put_(h, *xs);
  }
  EXPECT_EQ(handles[0].cursor(), handles[1].cursor());
  EXPECT_TRUE(Bytes(handles[0].data(), handles[0].data() + full) == Bytes(handles[1].data(), handles[1].data() + full));
}

// Nested lists written over a long message save the bytes they write over and no more: 26 levels
// below a 16 MiB high-water mark hold a few KiB between them at the deepest level.
TEST(ListRecord, NestedListsBelowAMarkHoldOnlyWhatTheyWriteOver) {
  constexpr std::size_t levels = 26;
  constexpr std::size_t width = 11;
  Node root;
  Node* level = &root;
  for (std::size_t i = 0; i < levels; ++i) {
    level->children.resize(width);
    level = &level->children.front();
  }
  constexpr Int message = 16 << 20;
  BinHandle h = openBinMem(message);
  std::memset(h.writableData(), 0x5A, static_cast<std::size_t>(message));
  seekBin(h, 0);
  nodesWritten = 0;
  nodesToWrite = levels * width + 1;
  nodeHeapBefore = platform::testing::heapBytesInUse();
  nodeHeapPeak = 0;
  binaryNode.put_(h, root);
  const std::size_t peak = nodeHeapPeak;
  nodeHeapBefore = 0;
  nodesToWrite = 0;
  EXPECT_LT(peak, std::size_t{8192});
  ASSERT_EQ(h.cursor(), 287);
  EXPECT_EQ(Bytes(h.data(), h.data() + levels), Bytes(levels, 0x0B));
  EXPECT_EQ(Bytes(h.data() + levels, h.data() + 287), Bytes(287 - levels, 0x00));
  EXPECT_TRUE(std::all_of(h.data() + 287, h.data() + message, [](Byte b) { return b == 0x5A; }));
}

TEST(NonEmptyRecord, HeadThenTailAsOneList) {
  static constexpr auto record = binaryNonEmpty<binaryWord8>;
  EXPECT_EQ(encode(record, NonEmpty<Byte>{7, {}}), (Bytes{1, 7}));
  EXPECT_EQ(encode(record, NonEmpty<Byte>{7, {8, 9}}), (Bytes{3, 7, 8, 9}));
  EXPECT_EQ(decodeAll(record, {3, 7, 8, 9}), (NonEmpty<Byte>{7, {8, 9}}));
  // An empty list is refused once its bytes are consumed.
  BinHandle h = handleOver({0, 0xEE});
  EXPECT_THROW(record.get(h), EmptyNonEmptyError);
  EXPECT_EQ(h.cursor(), 1);
}

TEST(SetRecord, AscendingListingAndCollapsingRead) {
  static constexpr auto record = binarySet<binaryWord8>;
  EXPECT_EQ(encode(record, std::set<Byte>{3, 1, 2}), (Bytes{3, 1, 2, 3}));
  BinHandle h = handleOver({3, 2, 2, 1});
  EXPECT_EQ(record.get(h), (std::set<Byte>{1, 2}));
  EXPECT_EQ(h.cursor(), 4);
}

TEST(IntMapRecord, KeysAscendingAsIntsAndTheLastEntryWins) {
  static constexpr auto record = binaryIntMap<binaryWord8>;
  EXPECT_EQ(encode(record, IntMap<Byte>{{5, 0x10}, {-1, 0x20}}), (Bytes{2, 0x7F, 0x20, 0x05, 0x10}));
  EXPECT_EQ(decodeAll(record, {3, 5, 1, 0x7F, 2, 5, 3}), (IntMap<Byte>{{-1, 2}, {5, 3}}));
}

TEST(ArrayRecord, BoundsThenElements) {
  static constexpr auto record = binaryArray<binaryInt, binaryWord8>;
  using A = Array<Int, Byte>;
  const A abc(0, 2, {0x0A, 0x0B, 0x0C});
  EXPECT_EQ(encode(record, abc), (Bytes{0, 2, 3, 0x0A, 0x0B, 0x0C}));
  EXPECT_EQ(decodeAll(record, {0, 2, 3, 0x0A, 0x0B, 0x0C}), abc);

  const A empty(5, 1, {});
  EXPECT_EQ(encode(record, empty), (Bytes{5, 1, 0}));
  const A back = decodeAll(record, {5, 1, 0});
  EXPECT_EQ(back.lower(), 5);
  EXPECT_EQ(back.upper(), 1);
  EXPECT_EQ(back.size(), 0);
}

// Containers of Bool: the standard vector of bool holds no bools to refer to, so every container
// must hand out its elements some other way.
TEST(ArrayRecord, ElementsOfBoolBothWays) {
  static constexpr auto record = binaryArray<binaryInt, binaryBool>;
  const Array<Int, bool> flags(0, 4, {false, true, false, false, true});
  const Bytes form{0x00, 0x04, 0x05, 0x00, 0x01, 0x00, 0x00, 0x01};
  EXPECT_EQ(encode(record, flags), form);
  const auto back = decodeAll(record, form);
  EXPECT_EQ(back, flags);
  EXPECT_TRUE(back[1]);
  EXPECT_FALSE(back[3]);
  EXPECT_EQ(back.definedElements(), (std::vector<bool>{false, true, false, false, true}));
}

TEST(ListRecord, ContainersOfBoolBothWays) {
  static constexpr auto list = binaryList<binaryBool>;
  EXPECT_EQ(encode(list, {true, false, true}), (Bytes{3, 1, 0, 1}));
  EXPECT_EQ(decodeAll(list, {3, 1, 0, 1}), (std::vector<bool>{true, false, true}));
  static constexpr auto set = binarySet<binaryBool>;
  EXPECT_EQ(encode(set, {true, false}), (Bytes{2, 0, 1}));
  EXPECT_EQ(decodeAll(set, {3, 1, 0, 1}), (std::set<bool>{false, true}));
  static constexpr auto nonEmpty = binaryNonEmpty<binaryBool>;
  const auto ne = decodeAll(nonEmpty, {2, 1, 0});
  EXPECT_EQ(encode(nonEmpty, ne), (Bytes{2, 1, 0}));
  static constexpr auto map = binaryIntMap<binaryBool>;
  EXPECT_EQ(encode(map, IntMap<bool>{{5, true}, {-1, false}}), (Bytes{2, 0x7F, 0, 5, 1}));
}

TEST(ArrayRecord, StreamsThatDisagreeWithTheRange) {
  static constexpr auto record = binaryArray<binaryInt, binaryWord8>;
  // Surplus elements are dropped.
  const auto longer = decodeAll(record, {0, 1, 3, 7, 8, 9});
  EXPECT_EQ(longer.definedElements(), (Bytes{7, 8}));
  // Missing elements are undefined slots, which fail only when used.
  const auto shorter = decodeAll(record, {0, 2, 1, 7});
  EXPECT_EQ(shorter.size(), 3);
  EXPECT_EQ(shorter[0], 7);
  EXPECT_THROW((void)shorter[2], UndefinedElementError);
  // An index outside the bounds names its type, the index and the bounds.
  try {
    (void)shorter[3];
    ADD_FAILURE();
  } catch (const IndexError& e) {
    EXPECT_EQ(e.message(), "array index 3 of type Int is out of the bounds (0,2)");
  }
  // A range whose size a machine integer cannot hold fails once the bytes are consumed, without
  // making its slots.
  const Bytes wide{0x80, 0x80, 0x80, 0x80, 0x78, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0};
  BinHandle h = handleOver(wide);
  EXPECT_THROW(record.get(h), NegativeRangeError);
  EXPECT_EQ(h.cursor(), static_cast<Int>(wide.size()));
  // The largest range that fits is fine: its slots are undefined and take no room.
  const auto big = decodeAll(record, {0, 0xFE, 0xFF, 0xFF, 0xFF, 0x07, 0});
  EXPECT_EQ(big.size(), 0x7FFFFFFF);
}

// A range that claims more elements than an Int can count.
struct Oversized {
  std::size_t size() const { return std::size_t{1} << 31; }
  const Byte* begin() const { return nullptr; }
  const Byte* end() const { return nullptr; }
};

TEST(ListRecord, ACountBeyondTheLargestIntIsRefusedBeforeWriting) {
  BinHandle h = openBinMem(4);
  EXPECT_THROW(putListForm(h, Oversized{}, binaryWord8.put_), platform::base::ErrorCall);
  EXPECT_EQ(h.cursor(), 0);
}

} // namespace
} // namespace handlecodec
