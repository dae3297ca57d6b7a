// The framework's own encodings: each value's exact bytes, and what given bytes decode to or fail
// with, under every way of breaking the input into chunks.
#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

#include "platform/testing/wire_vectors.h"

namespace {

using namespace platform::testing;
using namespace platform::stream;
namespace msg = platform::stream::messages;
using Bytes = std::vector<Byte>;

// Takes the encoding to test from the type alone, through binaryOf, so a test states just a C++
// type and its rows of value and bytes. T has to be spelled out in each call because a braced list
// of rows gives the compiler nothing to deduce it from.
template <class T> void checkTable(const Rows<T>& table) { pinsRows(binaryOf<T>(), table); }
// A row here is the input, the offset the failure must report and its message. T appears only in
// the body, so it can't be deduced and must be given.
template <class T> void checkFailures(const FailureRows& cases) { failsRows(binaryOf<T>(), cases); }

TEST(Encodings, Word8IsOneByte) {
  checkTable<std::uint8_t>({{0, {0x00}}, {0x7F, {0x7F}}, {0xFF, {0xFF}}});
  checkFailures<std::uint8_t>({{{}, 0, msg::endOfInput}});
}

TEST(Encodings, IntIsEightBytesBigEndianTwosComplement) {
  // 0x0102030405060708 has a different byte in each position, so any swap of bytes shows up. The
  // minimum and maximum differ from their neighbours in the first byte, where the sign bit
  // travels.
  checkTable<std::int64_t>({
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {1, {0, 0, 0, 0, 0, 0, 0, 1}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0x0102030405060708, {1, 2, 3, 4, 5, 6, 7, 8}},
      {std::numeric_limits<std::int64_t>::min(), {0x80, 0, 0, 0, 0, 0, 0, 0}},
      {std::numeric_limits<std::int64_t>::max(), {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  });
  // Seven bytes are one short of an Int, and the failure is reported at 0, where the Int starts,
  // not at 7, where the input ran out.
  checkFailures<std::int64_t>({{{}, 0, msg::endOfInput}, {{1, 2, 3, 4, 5, 6, 7}, 0, msg::endOfInput}});
}

TEST(Encodings, BoolIsZeroOrOneAndRejectsOtherBytes) {
  checkTable<bool>({{false, {0}}, {true, {1}}});
  checkFailures<bool>({{{2}, 0, msg::invalidBool}, {{0xFF}, 0, msg::invalidBool}, {{}, 0, msg::endOfInput}});
}

TEST(Encodings, CharIsUtf8WithSurrogatesAccepted) {
  // The rows sit on both sides of the points where the encoded length grows: 0x7F and 0x80, 0x7FF
  // and 0x800, 0xFFFF and 0x10000. 0xD800 and 0xDFFF are the ends of the surrogate range, which
  // standard UTF-8 forbids; here they take the ordinary three-byte form and must read back.
  checkTable<char32_t>({
      {U'\0', {0x00}},
      {U'A', {0x41}},
      {0x7F, {0x7F}},
      {0x80, {0xC2, 0x80}},
      {0xE9, {0xC3, 0xA9}},
      {0x7FF, {0xDF, 0xBF}},
      {0x800, {0xE0, 0xA0, 0x80}},
      {0x20AC, {0xE2, 0x82, 0xAC}},
      {0xD800, {0xED, 0xA0, 0x80}},
      {0xDFFF, {0xED, 0xBF, 0xBF}},
      {0xFFFF, {0xEF, 0xBF, 0xBF}},
      {0x10000, {0xF0, 0x90, 0x80, 0x80}},
      {0x1F600, {0xF0, 0x9F, 0x98, 0x80}},
      {0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
  });
  // A sequence that is already wrong gives invalidChar, while one that is a proper beginning cut
  // short gives endOfInput: E2 82 41 against E2 82. The overlong rows are the largest values of
  // their kind: E0 9F BF would be 0x7FF, which fits in two bytes, and F0 8F BF BF would be 0xFFFF,
  // which fits in three.
  checkFailures<char32_t>({
      {{}, 0, msg::endOfInput},
      {{0x80}, 0, msg::invalidChar},       // continuation byte as lead
      {{0xC0, 0x80}, 0, msg::invalidChar}, // overlong two-byte form
      {{0xC1, 0xBF}, 0, msg::invalidChar},
      {{0xE0, 0x9F, 0xBF}, 0, msg::invalidChar},       // overlong three-byte form
      {{0xF0, 0x8F, 0xBF, 0xBF}, 0, msg::invalidChar}, // overlong four-byte form
      {{0xF4, 0x90, 0x80, 0x80}, 0, msg::invalidChar}, // above U+10FFFF
      {{0xF5, 0x80, 0x80, 0x80}, 0, msg::invalidChar},
      {{0xFF}, 0, msg::invalidChar},
      {{0xC3, 0x41}, 0, msg::invalidChar}, // bad continuation byte
      {{0xE2, 0x82, 0x41}, 0, msg::invalidChar},
      {{0xE2, 0x82}, 0, msg::endOfInput}, // input ends inside the character
      {{0xF0, 0x9F, 0x98}, 0, msg::endOfInput},
  });
}

TEST(Encodings, CharPutRejectsCodePointsAboveTheRange) {
  // 0x110000 is the first value past the last code point, 0x10FFFF. A char32_t can hold it, so the
  // check has to happen when the value is written.
  EXPECT_THROW(encodeWhole<char32_t>(0x110000), std::invalid_argument);
  EXPECT_THROW(encodeWhole<char32_t>(0xFFFFFFFF), std::invalid_argument);
}

TEST(Encodings, StringIsCharacterCountThenUtf8) {
  // The count is of characters, not bytes: the third row has characters of one, two, three and
  // four bytes, so its count is 4 although ten bytes follow. The text with a zero inside is built
  // with an explicit length, since a plain literal would end at the zero, and the "- 1" in the
  // last row leaves out the literal's terminator.
  checkTable<std::string>({
      {"", count8(0)},
      {"abc", concat(count8(3), {'a', 'b', 'c'})},
      {"h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       concat(count8(4), {'h', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80})},
      {"\xED\xA0\x80z", concat(count8(2), {0xED, 0xA0, 0x80, 'z'})},
      {std::string("a\0b", 3), concat(count8(3), {'a', 0, 'b'})},
      {"0123456789abcdefghij",
       concat(count8(20), Bytes(std::begin("0123456789abcdefghij"), std::end("0123456789abcdefghij") - 1))},
  });
  // Offsets are counted from the start of the encoding, so the first character is at 8, after the
  // count. With a count of 2 and only 'a' present, the missing character is reported at 8 + 1 = 9.
  // A count of 2^62 isn't refused on sight: 'a' and 'b' are read first and the failure comes at
  // 10. A negative count is refused at 0.
  checkFailures<std::string>({
      {{0, 0, 0}, 0, msg::endOfInput},
      {count8(-1), 0, msg::negativeCount},
      {concat(count8(2), {'a'}), 9, msg::endOfInput},
      {concat(count8(2), {'a', 0xC0, 0x80}), 9, msg::invalidChar},
      {concat(count8(1), {0xE2, 0x82}), 8, msg::endOfInput},
      {concat(count8(std::int64_t{1} << 62), {'a', 'b'}), 10, msg::endOfInput},
  });
}

TEST(Encodings, StringPutRejectsIllFormedText) {
  for (const std::string& bad : {std::string("\xC0\x80"), std::string("a\xE2\x82"), std::string("\xF4\x90\x80\x80"),
                                 std::string("\x80"), std::string("\xFF"), std::string("abcdefgh\xC3(")}) {
    // The message shows the text in hex because these bytes aren't printable text.
    EXPECT_THROW(encodeWhole(bad), std::invalid_argument)
        << platform::bytes::toHex(std::span<const Byte>(reinterpret_cast<const Byte*>(bad.data()), bad.size()));
  }
}

// Every length around the word sizes the writer's checks use, with a two-byte character at every
// position or none, and an ill-formed byte at every position.
TEST(Encodings, StringsOfEveryShortLengthAndLayout) {
  for (std::size_t n = 0; n <= 40; ++n) {
    // Running up to and including n makes the last round, at == n, the one with plain ASCII only.
    for (std::size_t at = 0; at <= n; ++at) {
      std::string text(n, 'q');
      std::string bad = text;
      if (at < n) {
        // One byte becomes a two-byte character, so the text grows to n + 1 bytes but still has n
        // characters, which is why the expected count below stays n.
        text.replace(at, 1, "\xC3\xA9");
        // 0xC0 can't occur in well-formed UTF-8, whatever follows it, so the string is ill-formed
        // at any position.
        bad[at] = '\xC0';
      }
      SCOPED_TRACE("length " + std::to_string(n) + ", special at " + std::to_string(at));
      EXPECT_TRUE(pinsBytes(binaryOf<std::string>(), text,
                            concat(count8(static_cast<std::int64_t>(n)), Bytes(text.begin(), text.end()))));
      if (at < n) {
        EXPECT_THROW(encodeWhole(bad), std::invalid_argument);
        EXPECT_THROW(encodeTiny(bad), std::invalid_argument);
      }
    }
  }
}

// Lists of strings go through the list writer's own copy: every length up to a few of its
// 64-byte blocks, with a two-byte character near either end or none, each string its count and
// bytes in turn; an ill-formed string anywhere in the list rejects the list.
TEST(Encodings, StringListsOfEveryLengthAroundTheCopyBlocks) {
  std::vector<std::string> list;
  // Eight zero bytes hold the place of the list's count, which isn't known until the loop has
  // built the list.
  Bytes expected = count8(0);
  // Each length up to 140 is tried, which passes two 64-byte blocks; from there steps of 7 go on
  // to 294.
  for (std::size_t n = 0; n <= 300; n += (n < 140 ? 1 : 7)) {
    for (std::size_t variant = 0; variant < 3; ++variant) {
      std::string text(n, static_cast<char>('a' + n % 26));
      // The n > 0 tests matter: an empty string has no character to replace, and n - 1 would wrap
      // around to a huge position, for which replace throws. For n == 0 the three variants are
      // therefore three empty strings.
      if (variant == 1 && n > 0) text.replace(0, 1, "\xC3\xA9");
      if (variant == 2 && n > 0) text.replace(n - 1, 1, "\xC3\xA9");
      list.push_back(text);
      expected = concat(expected, concat(count8(static_cast<std::int64_t>(n)), Bytes(text.begin(), text.end())));
    }
  }
  const Bytes listCount = count8(static_cast<std::int64_t>(list.size()));
  // Overwrites the placeholder in place. This works because a count takes eight bytes whatever its
  // value, so the strings behind it don't move.
  std::copy(listCount.begin(), listCount.end(), expected.begin());
  EXPECT_EQ(encodeWhole(list), expected);
  EXPECT_EQ(encodeTiny(list), expected);
  // The positions fall on the last and first bytes of 64-byte blocks (63 and 64, 127 and 128) and
  // beyond. The string is at + 1 long, so the bad byte is its last one, and "ok" before it means a
  // good element has to be dealt with first.
  for (std::size_t at : {0, 63, 64, 127, 128, 129, 200}) {
    std::vector<std::string> bad = {"ok", std::string(at + 1, 'x')};
    bad[1][at] = '\xFF';
    EXPECT_THROW(encodeWhole(bad), std::invalid_argument) << "ill-formed byte at " << at;
    EXPECT_THROW(encodeTiny(bad), std::invalid_argument) << "ill-formed byte at " << at;
  }
}

// Reading runs of ASCII around a character of every width, or around a malformed sequence that
// must fail at its own offset, at every position of strings up to a few words long.
TEST(Encodings, StringReadsOfEveryShortLayout) {
  // Characters of two, three and four bytes, with a surrogate as the second three-byte one.
  const std::vector<std::string> wide = {"\xC3\xA9", "\xE2\x82\xAC", "\xED\xA0\x80", "\xF4\x8F\xBF\xBF"};
  // In order: an overlong two-byte form, an overlong three-byte form, a value above the range, a
  // lead byte without its continuation, and a continuation byte on its own.
  const std::vector<std::string> malformed = {"\xC0\x80", "\xE0\x9F\xBF", "\xF4\x90\x80\x80", "\xC3\x41", "\xBF"};
  for (std::size_t n = 1; n <= 19; n += 3) {
    for (std::size_t at = 0; at < n; ++at) {
      SCOPED_TRACE("length " + std::to_string(n) + ", special at " + std::to_string(at));
      for (const std::string& c : wide) {
        std::string text(n, 'q');
        text.replace(at, 1, c);
        EXPECT_TRUE(pinsBytes(binaryOf<std::string>(), text,
                              concat(count8(static_cast<std::int64_t>(n)), Bytes(text.begin(), text.end()))));
      }
      // The 'q's before the bad sequence take one byte each, so it starts at 8 + at: with n = 4
      // and at = 2 the failure must be at 10. The reader has to report that place even when it
      // takes the ASCII before it in larger steps.
      for (const std::string& c : malformed) {
        std::string text(n, 'q');
        text.replace(at, 1, c);
        EXPECT_TRUE(failsAt(binaryOf<std::string>(),
                            concat(count8(static_cast<std::int64_t>(n)), Bytes(text.begin(), text.end())),
                            static_cast<std::int64_t>(8 + at), msg::invalidChar));
      }
    }
  }
}

TEST(Encodings, ARejectedStringLeavesNoBytesBehind) {
  const LazyByteString out = platform::bytes::toLazyByteString(platform::bytes::Builder([](BufferWriter& w) {
    Codec<std::int64_t>::write(w, 1);
    // EXPECT_THROW catches the exception inside the builder's function, so writing goes on with
    // the same writer. Three good characters come before the bad byte; if the count or "abc"
    // stayed in the output, the comparison below would see it between the two Ints.
    EXPECT_THROW(Codec<std::string>::write(w, "abc\xFF"), std::invalid_argument);
    Codec<std::int64_t>::write(w, 2);
  }));
  EXPECT_EQ(flat(out), concat(count8(1), count8(2)));
}

// Encodings are composed by naming one as the template argument of the next, so order matters:
// binaryStrings has to be declared before binaryStringLists, and binaryNamed before
// binaryNamedList.
inline constexpr auto binaryStrings = binaryList<binaryString>();
inline constexpr auto binaryStringLists = binaryList<binaryStrings>();
inline constexpr auto binaryNamed = binaryPair<binaryInt, binaryString>(); // a record holding a string
inline constexpr auto binaryNamedList = binaryList<binaryNamed>();
inline constexpr auto binaryChars = binaryList<binaryChar>();

// A list holding a value without an encoding is refused before its count, by every writer of a
// list, with what the element's writer throws: the writer holds nothing of the list, and what is
// written next follows what came before, in one chunk or across chunks of 16 or 40 bytes (lists
// that would cross several of them, refused late, inside a later inner list).
TEST(Encodings, ARefusedListLeavesNoBytesBehind) {
  const std::vector<std::string> strings{"ok", "\xFF", "tail"};
  // The last string is 42 bytes, longer than the 16- and 40-byte chunks used below, and its fault
  // is at the very end.
  const std::vector<std::string> late{"ok", "fine", "also fine", std::string(40, 'x') + "\xC3("};
  const std::vector<std::pair<std::int64_t, std::string>> named{{1, "ok"}, {2, "\xFF"}, {3, "tail"}};
  const std::vector<char32_t> chars{U'a', U'\x1F600', char32_t{0x110000}};
  // The bad name belongs to an argument of the second representation, so it is reached only by
  // going down into a nested value.
  const std::vector<TypeRep> reps{TypeRep{"p", "m", "t", {}},
                                  TypeRep{"p", "m", "f", {TypeRep{"p", "\xC1\xBF", "t", {}}}}};
  // Thirty strings of 8 + 12 bytes make 600 bytes of good elements ahead of the refused one, many
  // times the small chunk sizes.
  std::vector<std::string> longLate(30, "twelve bytes");
  longLate.push_back("\xC0\x80"); // an overlong form
  // One of these inner lists encodes to 8 + 11 + 13 + 8 = 40 bytes, so eight of them put 320 bytes
  // before the list with the bad string.
  std::vector<std::vector<std::string>> listsLate(8, {"abc", "defgh", ""});
  listsLate.push_back({"abc", "\xF8\x88\x80\x80\x80"}); // a five-byte sequence
  std::vector<std::pair<std::int64_t, std::string>> namedLate(20, {7, "seven"});
  namedLate.emplace_back(8, "\x80");
  // The same list is often sent by two routes: through write of the list's encoding and through
  // writeList of the element's encoding. Both must refuse it and leave nothing, so a new way of
  // writing lists belongs in this table too.
  const std::vector<std::pair<const char*, std::function<void(BufferWriter&)>>> writes = {
      {"binaryString.writeList", [&](BufferWriter& w) { binaryString.writeList(w, strings); }},
      {"binaryString.writeList, a late long string", [&](BufferWriter& w) { binaryString.writeList(w, late); }},
      {"the string codec's writeList", [&](BufferWriter& w) { Codec<std::string>::writeList(w, strings); }},
      {"a list of strings", [&](BufferWriter& w) { binaryStrings.write(w, strings); }},
      {"a list of lists of strings",
       [&](BufferWriter& w) {
         // The good inner list {"a"} comes first, so the refusal arises in a later inner list and
         // has to undo the outer list as a whole.
         binaryStringLists.write(w, {{"a"}, strings});
       }},
      {"writeList of lists of strings",
       [&](BufferWriter& w) {
         binaryStrings.writeList(w, {{"a"}, late});
       }},
      {"a list of a record holding strings", [&](BufferWriter& w) { binaryNamedList.write(w, named); }},
      {"writeList of a record holding strings", [&](BufferWriter& w) { binaryNamed.writeList(w, named); }},
      {"a list of characters", [&](BufferWriter& w) { binaryChars.write(w, chars); }},
      {"binaryChar.writeList", [&](BufferWriter& w) { binaryChar.writeList(w, chars); }},
      {"binaryTypeRep.writeList", [&](BufferWriter& w) { binaryTypeRep.writeList(w, reps); }},
      {"a long list of strings, the last refused", [&](BufferWriter& w) { binaryStrings.write(w, longLate); }},
      {"a long list of lists of strings, the last string refused",
       [&](BufferWriter& w) { binaryStringLists.write(w, listsLate); }},
      {"writeList of long lists of strings", [&](BufferWriter& w) { binaryStrings.writeList(w, listsLate); }},
      {"a long list of a record holding strings, the last refused",
       [&](BufferWriter& w) { binaryNamedList.write(w, namedLate); }},
  };
  // 4096 bytes hold the longest of these lists in one piece; 16 and 40 make the long ones span
  // chunks, so taking a list back also has to work across chunk breaks.
  for (const std::size_t chunk : {std::size_t{16}, std::size_t{40}, std::size_t{4096}}) {
    // Not a structured binding: clang 14 refuses to capture one in a lambda.
    for (const auto& entry : writes) {
      const char* name = entry.first;
      const LazyByteString out = platform::bytes::toLazyByteStringWith(chunk, chunk, [&](BufferWriter& w) {
        Codec<std::int64_t>::write(w, 1);
        EXPECT_THROW(entry.second(w), std::invalid_argument) << name;
        // This second Int shows that the writer is still usable after the refusal and that its
        // position is right: it must land directly behind the first.
        Codec<std::int64_t>::write(w, 2);
      });
      EXPECT_EQ(flat(out), concat(count8(1), count8(2))) << name << ", chunks of " << chunk;
    }
  }
}

// A refused list takes back exactly its own bytes: what a value written directly wrote before it
// stays (the pair's Int), in one chunk or across chunks.
TEST(Encodings, ARefusedListKeepsWhatCameBeforeIt) {
  static constexpr auto binaryNumbered = binaryPair<binaryInt, binaryStrings>();
  const std::pair<std::int64_t, std::vector<std::string>> numbered{7, {"ok", "fine", "\xFF"}};
  // The Ints 1 and 7 before the list take 16 bytes, exactly the smallest size here. A size of 20
  // leaves four bytes over, too few for the list's eight-byte count, and 4096 has room for
  // everything.
  for (const std::size_t chunk : {std::size_t{16}, std::size_t{20}, std::size_t{4096}}) {
    const LazyByteString out = platform::bytes::toLazyByteStringWith(chunk, chunk, [&](BufferWriter& w) {
      Codec<std::int64_t>::write(w, 1);
      EXPECT_THROW(binaryNumbered.write(w, numbered), std::invalid_argument);
      Codec<std::int64_t>::write(w, 2);
    });
    EXPECT_EQ(flat(out), concat(concat(count8(1), count8(7)), count8(2))) << "chunks of " << chunk;
  }
}

TEST(Encodings, ListsAreCountThenElements) {
  checkTable<std::vector<std::int64_t>>({{{}, count8(0)}, {{1, -1}, concat(count8(2), concat(count8(1), count8(-1)))}});
  // Long enough for the list writer's runs: each Int's eight bytes in turn, most significant first.
  checkTable<std::vector<std::int64_t>>(
      {{{0x0102030405060708, -2, 0x1122334455667788, 7, -0x0102030405060709},
        concat(count8(5), {1,    2,    3,    4,    5,    6,    7,    8,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                           0xFF, 0xFE, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0,    0,    0,    0,
                           0,    0,    0,    7,    0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8, 0xF7})}});
  // std::vector<bool> packs its elements into bits in memory, but the encoding still gives each a
  // whole byte.
  checkTable<std::vector<bool>>({{{true, false, true}, concat(count8(3), {1, 0, 1})}});
  checkTable<std::vector<std::uint8_t>>({{{7, 8, 9}, concat(count8(3), {7, 8, 9})}});
  checkTable<std::vector<std::string>>({{{"a", ""}, concat(concat(count8(2), concat(count8(1), {'a'})), count8(0))}});
  checkTable<std::vector<std::vector<std::uint8_t>>>(
      {{{{}, {5}}, concat(concat(count8(2), count8(0)), concat(count8(1), {5}))}});
  checkTable<std::vector<char32_t>>({{{U'a', 0xE9}, concat(count8(2), {'a', 0xC3, 0xA9})}});
  // An element that can't be completed is reported at its own start: 16 when one Int of eight
  // bytes was read after the count, 8 when the first Int has only three bytes. The count of 2^62
  // also fails at 16, after its one available element.
  checkFailures<std::vector<std::int64_t>>({
      {count8(-1), 0, msg::negativeCount},
      {concat(count8(2), count8(5)), 16, msg::endOfInput},
      {concat(count8(std::int64_t{1} << 62), count8(5)), 16, msg::endOfInput},
      {concat(count8(1), {1, 2, 3}), 8, msg::endOfInput},
  });
  // The bad byte is the third element, at 8 + 2 = 10.
  checkFailures<std::vector<bool>>({{concat(count8(3), {1, 0, 7}), 10, msg::invalidBool}});
}

// Long lists whose elements straddle chunk breaks at every phase: the bulk paths and the joins
// give the same values as one chunk.
TEST(Encodings, LongListsAcrossOddChunks) {
  std::vector<std::int64_t> ints(1000);
  std::vector<std::uint8_t> bytes(1000);
  std::vector<std::string> strings(300);
  for (std::size_t i = 0; i < ints.size(); ++i) {
    // The product is unsigned and wraps, so it can't overflow, and it spreads differing bits over
    // the eight bytes; small numbers would be mostly zeros and could hide a wrong join.
    ints[i] = static_cast<std::int64_t>(i * 0x9E3779B97F4A7C15ULL);
    bytes[i] = static_cast<std::uint8_t>(i * 7);
  }
  // Lengths run from 0 to 22, and every fifth string ends in a three-byte character, so breaks
  // also fall inside characters and counts.
  for (std::size_t i = 0; i < strings.size(); ++i)
    strings[i] = std::string(i % 23, static_cast<char>('a' + i % 26)) + (i % 5 ? "" : "\xE2\x82\xAC");
  auto check = [](const auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    const Bytes encoded = encodeWhole(value);
    // 1, 3 and 13 share no factor with 8, so successive breaks move through the positions inside
    // an Int instead of meeting the same one again.
    for (std::size_t step : {1, 3, 13, 4096}) {
      std::vector<std::size_t> cuts;
      // Stopping before encoded.size() keeps a cut from falling at the very end, where it would
      // separate nothing.
      for (std::size_t cut = step; cut < encoded.size(); cut += step) cuts.push_back(cut);
      auto result = runGetOrFail(binaryOf<T>(), chunked(encoded, cuts));
      // A fatal assertion returns from the lambda only, so the other values are still checked. It
      // has to come before doneOf, which needs a successful result.
      ASSERT_TRUE(decoded(result)) << "chunks of " << step;
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing both long lists.
      EXPECT_TRUE(doneOf(result).value == value) << "chunks of " << step;
    }
  };
  check(ints);
  check(bytes);
  check(strings);
}

TEST(Encodings, MaybeIsZeroOrOneThenTheValue) {
  checkTable<std::optional<std::int64_t>>({{std::nullopt, {0}}, {5, concat({1}, count8(5))}});
  // The two levels each write their own tag, so a present value that is itself empty is 1, 0 and
  // stays distinct from an absent one. Passing std::optional<bool>() makes the outer level
  // present.
  checkTable<std::optional<std::optional<bool>>>(
      {{std::optional<bool>(), {1, 0}}, {std::optional<bool>(true), {1, 1, 1}}});
  // A bad tag is reported at 0, but once the tag 1 is read, a short value is reported at 1, where
  // the value starts.
  checkFailures<std::optional<std::int64_t>>(
      {{{2}, 0, msg::invalidTag}, {{}, 0, msg::endOfInput}, {{1, 0, 0}, 1, msg::endOfInput}});
}

TEST(Encodings, PairsAndTuplesAreComponentsInOrder) {
  checkTable<std::pair<std::int64_t, bool>>({{{-2, true}, concat(count8(-2), {1})}});
  // Nothing is written between or around components: 9, the string's count and 'x', and false make
  // 1 + 8 + 1 + 1 = 11 bytes.
  checkTable<std::tuple<std::uint8_t, std::string, bool>>(
      {{{9, "x", false}, concat(concat({9}, count8(1)), {'x', 0})}});
  checkTable<std::tuple<bool>>({{{true}, {1}}});
  checkFailures<std::pair<bool, bool>>({{{1, 3}, 1, msg::invalidBool}, {{1}, 1, msg::endOfInput}});
}

TEST(Encodings, ByteStringIsLengthThenBytes) {
  checkTable<ByteString>({{ByteString{}, count8(0)}, {ByteString{1, 0, 0xFF}, concat(count8(3), {1, 0, 0xFF})}});
  // The bytes are taken as one block, so a shortage is reported at 8, where the block starts. A
  // string with the same count of 2^62 and two bytes fails at 10 instead, since it is read
  // character by character.
  checkFailures<ByteString>({
      {count8(-1), 0, msg::negativeCount},
      {concat(count8(5), {1, 2}), 8, msg::endOfInput},
      {concat(count8(std::int64_t{1} << 62), {1, 2}), 8, msg::endOfInput},
  });
}

TEST(Encodings, TypeRepReadsBackWhatItWrites) {
  const TypeRep intRep{"core", "Numbers", "Int", {}};
  // Three strings in turn, then the number of arguments, which is zero here.
  const Bytes intBytes = concat(
      concat(concat(concat(count8(4), {'c', 'o', 'r', 'e'}), concat(count8(7), {'N', 'u', 'm', 'b', 'e', 'r', 's'})),
             concat(count8(3), {'I', 'n', 't'})),
      count8(0));
  // In the second row the arguments follow their count in the same form as the outer value, so the
  // encoding is recursive.
  checkTable<TypeRep>({
      {intRep, intBytes},
      {TypeRep{"", "", "", {intRep, intRep}},
       concat(concat(concat(concat(count8(0), count8(0)), count8(0)), count8(2)), concat(intBytes, intBytes))},
  });
  // Two empty names take 16 bytes, and the third name's count is missing there.
  checkFailures<TypeRep>({{concat(count8(0), count8(0)), 16, msg::endOfInput}});
}

TEST(Encodings, TagIsOneByteBelowTheConstructorCount) {
  const auto encoded =
      flat(platform::bytes::toLazyByteString(platform::bytes::Builder([](BufferWriter& w) { writeTag(w, 31); })));
  EXPECT_EQ(encoded, Bytes{0x1F});
  for (const auto& [how, lazy] : everySplit({0x1F, 0x20})) {
    Reader r(lazy);
    // Tags count from 0, so 31 is the highest one allowed for 32 constructors, and 0x20 is the
    // first to be refused.
    EXPECT_EQ(readTag(r, 32), 0x1F) << how;
    try {
      readTag(r, 32);
      // Reached only if readTag returned, since a refusal leaves the block by the exception.
      ADD_FAILURE() << how << ": tag 0x20 of 32 constructors accepted";
    } catch (const DecodeFailure& f) {
      EXPECT_EQ(f.offset, 1) << how;
      EXPECT_EQ(f.message, msg::invalidTag) << how;
    }
    EXPECT_EQ(r.offset(), 1) << "a rejected tag is not consumed";
  }
  // With 256 constructors the whole byte range is valid. The bound itself doesn't fit in a byte,
  // so narrowing it to one would turn it into 0.
  Reader full(chunked({0xFF}, {}));
  EXPECT_EQ(readTag(full, 256), 0xFF);
}

} // namespace
