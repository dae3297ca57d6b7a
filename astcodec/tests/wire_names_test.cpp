// Names on the wire, byte for byte: Name and its flavours, name spaces, occurrence, module and
// package names, modules, and the small types whose fields are names (annotation targets,
// pattern-synonym arguments, injectivity annotations, documentation locations).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astcodec/tests/wire_small_fixtures.h"

namespace {

using namespace astcodec::testing;

// With nameX from the fixtures, this gives the tests two different names, so a codec that swapped
// two name fields or wrote one of them twice would produce different bytes.
Name nameY() { return Name{OccName{"y"}, NameFlavour_0{}}; }
// Ten bytes: an 8-byte big-endian character count of 1, 79 for the letter y, and flavour tag 00
// with nothing after it.
constexpr std::string_view kNameY = "0000000000000001 79 00";

// Flavours 2 and 3 carry an integer in one of two forms. Values that fit in 32 signed bits are 00
// and four big-endian bytes, so 2147483647 is 00 7FFFFFFF. Larger ones are 01, a sign byte (01 or
// FF), an 8-byte count and the magnitude with its low byte first: 2147483649 is hex 80000001,
// written 01000080 after FF for the minus sign. 1099511627776 is 2 to the 40th, so five zero bytes
// come before the final 01. InputEndingInsideANameFails walks these rows too.
const Rows<NameFlavour> kFlavours = {
    {NameFlavour_0{}, "00"},
    {NameFlavour_1{ModName{"M"}}, "01 0000000000000001 4D"},
    {NameFlavour_2{Integer(5)}, "02 00 00000005"},
    {NameFlavour_2{Integer(2147483647)}, "02 00 7FFFFFFF"},
    {NameFlavour_2{Integer::fromString("-2147483649")}, "02 01 FF 0000000000000004 01000080"},
    {NameFlavour_3{Integer(-1)}, "03 00 FFFFFFFF"},
    {NameFlavour_3{Integer::fromString("2147483648")}, "03 01 01 0000000000000004 00000080"},
    {NameFlavour_3{Integer::fromString("1099511627776")}, "03 01 01 0000000000000006 000000000001"},
    {NameFlavour_4{NameSpace::DataName, PkgName{"p"}, ModName{"M"}}, "04 01 0000000000000001 70 0000000000000001 4D"},
    {NameFlavour_4{NameSpace::TcClsName, PkgName{""}, ModName{""}}, "04 02 0000000000000000 0000000000000000"},
    {NameFlavour_4{NameSpace::VarName, PkgName{"p"}, ModName{""}}, "04 00 0000000000000001 70 0000000000000000"},
};

// A name is its string followed directly by its flavour. The count holds characters, so the
// two-byte C3 A9 is counted as 1, and a reader cannot skip the string by adding the count to its
// offset.
TEST(NameWire, TheOccurrenceNameThenTheFlavourWithoutATag) {
  pinsRows<Name>(binaryName,
                 {
                     {nameX(), kNameX},
                     {Name{OccName{""}, NameFlavour_0{}}, "0000000000000000 00"},
                     {Name{OccName{"a"}, NameFlavour_0{}}, "0000000000000001 61 00"},
                     {Name{OccName{"\xc3\xa9"}, NameFlavour_4{NameSpace::DataName, PkgName{"p"}, ModName{"M"}}},
                      "0000000000000001 C3 A9 04 01 0000000000000001 70 0000000000000001 4D"},
                     {Name{OccName{"\xce\xbb"}, NameFlavour_0{}}, "0000000000000001 CE BB 00",
                      "characters are counted, not bytes"},
                 });
  // The five tags are 00 to 04. A new flavour needs a row in the table, a higher count here and a
  // new first invalid tag in the tests that use 05.
  EXPECT_TRUE(coversEveryTag(kFlavours, 5));
  pinsRows(binaryNameFlavour, kFlavours);
  // Puts each flavour behind the one-character string x, which shows that its bytes are the same
  // inside a name as alone, with no length or padding between them.
  for (const auto& [flavour, bytes, what] : kFlavours)
    EXPECT_TRUE(pinsBytes(binaryName, Name{OccName{"x"}, flavour}, Encoding("0000000000000001 78") + bytes));
}

TEST(NameWire, NameSpacesAreOneByte) {
  pinsRows<NameSpace>(binaryNameSpace,
                      {{NameSpace::VarName, "00"}, {NameSpace::DataName, "01"}, {NameSpace::TcClsName, "02"}});
  // 03 is the first value past the three name spaces, so this fails if the reader's upper bound is
  // one too high.
  EXPECT_TRUE(failsAt(binaryNameSpace, "03", 0, invalidTag));
}

TEST(NameWire, StringNamesAreTheirStringAlone) {
  // The three string types share one layout, a character count and then UTF-8, and none writes a
  // tag to tell them apart. The reader must already know which type it expects.
  pinsRows<OccName>(binaryOccName, {
                                       {OccName{"ab"}, "0000000000000002 61 62"},
                                       {OccName{""}, "0000000000000000"},
                                       {OccName{"\xc3\xa9"}, "0000000000000001 C3 A9"},
                                   });
  pinsRows<ModName>(binaryModName, {
                                       {ModName{""}, "0000000000000000"},
                                       {ModName{"\xc3\xa9"}, "0000000000000001 C3 A9"},
                                       {ModName{"p"}, "0000000000000001 70"},
                                   });
  pinsRows<PkgName>(binaryPkgName, {{PkgName{"p"}, "0000000000000001 70"}, {PkgName{""}, "0000000000000000"}});
  // The package name comes before the module name. The empty package still writes its zero count,
  // since without it the module's count would be read as the package's.
  pinsRows<Module>(binaryModule, {
                                     {Module{PkgName{"p"}, ModName{"M"}}, "0000000000000001 70 0000000000000001 4D"},
                                     {Module{PkgName{""}, ModName{"M"}}, "0000000000000000 0000000000000001 4D"},
                                 });
  // Each entry pairs an encoding with the sizes of its successive reads: 8 for the count, then one
  // read per character. Two ASCII letters are therefore {8, 1, 1}, while the single character C3
  // A9 is one read of 2.
  const std::pair<const char*, Reads> strings[] = {{"0000000000000002 61 62", {8, 1, 1}},
                                                   {"0000000000000001 C3 A9", {8, 2}}};
  for (const auto& [bytes, reads] : strings) {
    EXPECT_TRUE(failsAtEveryCut(binaryOccName, bytes, reads));
    EXPECT_TRUE(failsAtEveryCut(binaryModName, bytes, reads));
    EXPECT_TRUE(failsAtEveryCut(binaryPkgName, bytes, reads));
  }
  // The two strings are read one after the other, each with its own count and character.
  EXPECT_TRUE(failsAtEveryCut(binaryModule, "0000000000000001 70 0000000000000001 4D", Reads{8, 1, 8, 1}));
}

// A name's malformed character fails at its own offset, however the input is cut into chunks:
// names are read in place when they lie in one chunk and gathered when they do not.
TEST(NameWire, MalformedCharactersFailAtTheirOffsetUnderEverySplit) {
  using platform::stream::messages::invalidChar;
  // Offsets count from the start of the input, so the first character sits at 8. The failure is
  // placed at the start of the bad character, not at the byte that spoils it: C3 28 after C3 A9
  // fails at 10, though 28 is at 11. Input that stops inside a character, as E2 82 does, is
  // endOfInput rather than invalidChar. In the last row ten characters are promised and eight are
  // present, so the failure is at 8 + 8 = 16.
  failsRows(binaryOccName, {
                               {"0000000000000002 61 FF", 9, invalidChar},      // not a lead byte
                               {"0000000000000002 61 80", 9, invalidChar},      // a continuation byte alone
                               {"0000000000000002 C3A9 C328", 10, invalidChar}, // a lead byte without its continuation
                               {"0000000000000001 C0AF", 8, invalidChar},       // overlong
                               {"0000000000000001 F4908080", 8, invalidChar},   // above U+10FFFF
                               {"0000000000000002 61 E282", 9, endOfInput},     // cut inside a character
                               {"000000000000000a 6162636465666768", 16, endOfInput}, // fewer characters than counted
                           });
}

TEST(NameWire, Lists) {
  // Encodes a list through the codec's own putList and returns it as hex, to compare with expected
  // text that hexOf brings to the same form.
  const auto list = [](const auto& record, const auto& values) {
    return hex(platform::bytes::toLazyByteString(record.putList(values)));
  };
  // The list's count comes first, then the elements back to back, each with its own string count.
  EXPECT_EQ(list(binaryModName, std::vector<ModName>{ModName{"A"}, ModName{"B"}}),
            hexOf("0000000000000002 0000000000000001 41 0000000000000001 42"));
  // An empty list is still eight zero bytes, whatever its element type.
  EXPECT_EQ(list(binaryModule, std::vector<Module>{}), hexOf(countHex(0)));
  EXPECT_EQ(list(binaryName, std::vector<Name>{}), hexOf(countHex(0)));
  EXPECT_EQ(list(binaryName, std::vector<Name>{nameX()}), hexOf(cat({countHex(1), kNameX})));
  EXPECT_EQ(list(binaryAnnTarget, std::vector<AnnTarget>{ModuleAnnotation{}}), hexOf(cat({countHex(1), "00"})));
  EXPECT_EQ(list(binaryDocLoc, std::vector<DocLoc>{DocLoc_0{}, DocLoc_0{}}), hexOf(cat({countHex(2), "00 00"})));
  EXPECT_EQ(list(binaryDocLoc, std::vector<DocLoc>{DocLoc_0{}, DocLoc_1{nameX()}}),
            hexOf(cat({countHex(2), "00 01", kNameX})));
  // Name spaces take one byte each here too, so a list of two is the count and two bytes.
  EXPECT_EQ(list(binaryNameSpace, std::vector{NameSpace::DataName, NameSpace::TcClsName}),
            hexOf("0000000000000002 01 02"));
  // Each element ends with its own empty list, so a zero count stands between the first element
  // and the second name.
  EXPECT_EQ(
      list(binaryInjectivityAnn, std::vector<InjectivityAnn>{InjectivityAnn{nameX(), {}}, InjectivityAnn{nameY(), {}}}),
      hexOf(cat({countHex(2), kNameX, countHex(0), kNameY, countHex(0)})));
}

TEST(NameWire, FlavourAndNameSpaceTagsAreCheckedInPlace) {
  // An unknown tag and a missing tag are different failures, both at offset 0: 05 is invalidTag,
  // while empty input is endOfInput.
  EXPECT_TRUE(failsAt(binaryNameFlavour, "05", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryNameFlavour, "", 0, endOfInput));
  EXPECT_TRUE(failsAt(binaryAnnTarget, "", 0, endOfInput));
  EXPECT_TRUE(failsAt(binaryPatSynArgs, "", 0, endOfInput));
  EXPECT_TRUE(failsAt(binaryDocLoc, "", 0, endOfInput));
  // The empty string takes 8 bytes, which puts the flavour's tag at offset 8.
  EXPECT_TRUE(failsAt(binaryName, "0000000000000000 05", 8, invalidTag));
  // Tag 04 is valid, so the failure belongs to the name space byte after it, at 1. Behind the
  // string x the same byte is at 8 + 1 + 1 = 10.
  EXPECT_TRUE(failsAt(binaryNameFlavour, "04 03", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryName, "0000000000000001 78 04 03", 10, invalidTag));
  // Inside a value that holds a name: after the holder's tag and the name's string.
  EXPECT_TRUE(failsAt(binaryDocLoc, "01 0000000000000001 78 05", 10, invalidTag));
}

TEST(NameWire, InputEndingInsideANameFails) {
  // The reads of each flavour without an integer: its tag, then a name space's tag and its strings' counts and
  // characters.
  const std::map<std::string, Reads> flavourReads = {
      {hexOf("00"), {1}},
      {hexOf("01 0000000000000001 4D"), {1, 8, 1}},
      {hexOf("04 01 0000000000000001 70 0000000000000001 4D"), {1, 1, 8, 1, 8, 1}},
      {hexOf("04 02 0000000000000000 0000000000000000"), {1, 1, 8, 8}},
      {hexOf("04 00 0000000000000001 70 0000000000000000"), {1, 1, 8, 1, 8}},
  };
  // Cuts each flavour of the table short inside a name. Rows holding an integer take a separate
  // path, because flavourReads has no entries for them.
  for (const auto& [flavour, bytes, what] : kFlavours) {
    const std::vector<Byte>& flavourBytes = bytes.bytes;
    if (flavour.value.index() == 2 || flavour.value.index() == 3) {
      const std::string tag = flavour.value.index() == 2 ? "02" : "03";
      // The prefix is the string x and the flavour's tag. Skipping the first flavour byte leaves
      // just the integer's own encoding, so the tag is not passed twice.
      EXPECT_TRUE(failsInsideInteger(binaryName, cat({"0000000000000001 78", tag}),
                                     hex(std::vector<Byte>(flavourBytes.begin() + 1, flavourBytes.end()))));
    } else {
      // The lookup uses at(), which throws for a missing key. A new row without an integer
      // therefore needs its reads added to flavourReads under the same bytes.
      EXPECT_TRUE(failsAtEveryCut(binaryName, Encoding("0000000000000001 78") + bytes,
                                  Reads{8, 1}.then(flavourReads.at(hex(flavourBytes)))))
          << bytes;
    }
  }
}

TEST(AnnTargetWire, EveryConstructor) {
  // The module constructor is its tag alone; the other two add one name and differ only in the
  // tag.
  const Rows<AnnTarget> targets = {
      {AnnTarget(ModuleAnnotation{}), "00"},
      {AnnTarget(TypeAnnotation{nameX()}), cat({"01", kNameX})},
      {AnnTarget(ValueAnnotation{nameX()}), cat({"02", kNameX})},
  };
  EXPECT_TRUE(coversEveryTag(targets, 3));
  pinsRows(binaryAnnTarget, targets);
  EXPECT_TRUE(failsAt(binaryAnnTarget, "03", 0, invalidTag));
  EXPECT_TRUE(failsAtEveryCut(binaryAnnTarget, cat({"01", kNameX}), Reads{1}.then(kNameReads)));
}

TEST(PatSynArgsWire, EveryConstructor) {
  // Prefix and record arguments are both a counted list of names, so only the tag separates them.
  // Infix always has two names and writes no count.
  const Rows<PatSynArgs> arguments = {
      {PatSynArgs(PrefixPatSyn{}), cat({"00", countHex(0)})},
      {PatSynArgs(PrefixPatSyn{{nameX(), nameY()}}), cat({"00", countHex(2), kNameX, kNameY})},
      {PatSynArgs(InfixPatSyn{nameX(), nameY()}), cat({"01", kNameX, kNameY})},
      {PatSynArgs(RecordPatSyn{}), cat({"02", countHex(0)})},
      {PatSynArgs(RecordPatSyn{{nameX(), nameY()}}), cat({"02", countHex(2), kNameX, kNameY})},
  };
  EXPECT_TRUE(coversEveryTag(arguments, 3));
  pinsRows(binaryPatSynArgs, arguments);
  EXPECT_TRUE(failsAt(binaryPatSynArgs, "03", 0, invalidTag));
  EXPECT_TRUE(
      failsAtEveryCut(binaryPatSynArgs, cat({"01", kNameX, kNameY}), Reads{1}.then(kNameReads).then(kNameReads)));
  // Reads the tag, the list's 8-byte count and then the name's own reads.
  EXPECT_TRUE(failsAtEveryCut(binaryPatSynArgs, cat({"02", countHex(1), kNameX}), Reads{1, 8}.then(kNameReads)));
}

TEST(InjectivityAnnWire, TheNameThenTheListWithoutATag) {
  pinsRows<InjectivityAnn>(binaryInjectivityAnn, {
                                                     {InjectivityAnn{nameX(), {}}, cat({kNameX, countHex(0)})},
                                                     {InjectivityAnn{nameX(), {nameX(), nameY()}},
                                                      cat({kNameX, countHex(2), kNameX, kNameY})},
                                                 });
  // With no tag to read, the first read belongs to the leading name; the 8 in the middle is the
  // list's count.
  EXPECT_TRUE(
      failsAtEveryCut(binaryInjectivityAnn, cat({kNameX, countHex(1), kNameY}), kNameReads.then({8}).then(kNameReads)));
}

TEST(DocLocWire, EveryConstructor) {
  // The integer of constructor 2 is eight big-endian bytes in two's complement, so -1 is sixteen F
  // digits. Constructor 3 holds a type, whose own tag 10 is hex for 16.
  const Rows<DocLoc> locations = {
      {DocLoc(DocLoc_0{}), "00"},
      {DocLoc(DocLoc_1{nameX()}), cat({"01", kNameX})},
      {DocLoc(DocLoc_2{nameX(), 7}), cat({"02", kNameX, "0000000000000007"})},
      {DocLoc(DocLoc_2{nameX(), -1}), cat({"02", kNameX, "FFFFFFFFFFFFFFFF"})},
      {DocLoc(DocLoc_2{Name{OccName{"a"}, NameFlavour_0{}}, 3}), "02 0000000000000001 61 00 0000000000000003"},
      {DocLoc(DocLoc_3{Type(Type_16{})}), "03 10"},
  };
  EXPECT_TRUE(coversEveryTag(locations, 4));
  pinsRows(binaryDocLoc, locations);
  EXPECT_TRUE(failsAt(binaryDocLoc, "04", 0, invalidTag));
  // The Int of constructor 2 is read after the whole name.
  EXPECT_TRUE(failsAt(binaryDocLoc, cat({"02", kNameX, "00000000"}), 11, endOfInput));
  EXPECT_TRUE(
      failsAtEveryCut(binaryDocLoc, cat({"02", kNameX, "0000000000000007"}), Reads{1}.then(kNameReads).then({8})));
}

// The braces list the buffer sizes handed out in turn, and each expected request pairs the bytes
// needed with the bytes already written. In the first case the list's count fills the 8-byte
// buffer, so the name asks for 8 after 8. In the second the tag leaves 7 bytes free, one too few
// for the count.
TEST(NameRequests, ListCountsAskForEightBytes) {
  // After a list's count, a name's own character count.
  EXPECT_TRUE(asksFor(binaryName.putList({nameX()}), {8, 64}, {{8, 8}}));
  // The list field of a constructor: its count after the tag.
  EXPECT_TRUE(asksFor(binaryPatSynArgs.put(PatSynArgs(PrefixPatSyn{{nameX()}})), {8, 64},
                      (std::vector<BufferRequest>{{8, 1}})));
}

TEST(NameRequests, AFlavoursIntegerAsksForItsRoomInsideAName) {
  // Documentation-location tag, the name's string (9 bytes), the flavour's tag: 3 bytes free where 5 are needed.
  EXPECT_TRUE(asksFor(binaryDocLoc.put(DocLoc(DocLoc_1{Name{OccName{"x"}, NameFlavour_2{Integer(5)}}})), {14, 64},
                      (std::vector<BufferRequest>{{5, 11}})));
  // Eleven bytes are written before the integer, which leaves 9 of the 20 free. The request is for
  // 10: the form byte, the sign and the 8-byte count. The four magnitude bytes are not part of it.
  EXPECT_TRUE(
      asksFor(binaryDocLoc.put(DocLoc(DocLoc_1{Name{OccName{"x"}, NameFlavour_3{Integer::fromString("2147483648")}}})),
              {20, 64}, (std::vector<BufferRequest>{{10, 11}})));
}

} // namespace
