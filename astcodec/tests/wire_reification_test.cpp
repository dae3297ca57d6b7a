// Reification results, annotation lookups and module information on the wire: every constructor's bytes both ways,
// the declarations inside reification results, input ending anywhere, and the buffer requests of their fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astcodec/tests/decls_fixtures.h"
#include "binaryfront/binaryfront.h"

namespace {

using namespace astcodec::testing::decls;
using astcodec::binaryAnnLookup;
using astcodec::binaryInfo;
using astcodec::binaryModuleInfo;

// One vector or more for each of the 9 constructors: the tag, then the fields in declaration order. A declaration
// field has exactly the bytes of the declaration's own put.
Rows<Info> results() {
  return {
      {Info_0{dec(), {}}, "00" + D + c0},
      {Info_0{dec8(), {dec(), dec8()}}, "00" + D8 + c2 + D + D8},
      {Info_1{name(), type(), nameY()}, "01" + N + T + NY},
      {Info_2{dec8()}, "02" + D8},
      {Info_2{Dec(Dec_13{Pragma(Pragma_1{nameY()})})}, "02" + std::string("0d01") + NY},
      {Info_3{dec(), {}}, "03" + D + c0},
      {Info_3{dec8(), {dec()}}, "03" + D8 + c1 + D},
      {Info_4{name(), 0, true}, "04" + N + countHex(0) + "01"},
      {Info_4{nameY(), -2, false}, "04" + NY + std::string(14, 'f') + "fe" + "00"},
      {Info_5{name(), type(), nameY()}, "05" + N + T + NY},
      {Info_6{name(), type17()}, "06" + N + T17},
      {Info_7{name(), type(), std::nullopt}, "07" + N + T + "00"},
      {Info_7{nameY(), type17(), dec8()}, "07" + NY + T17 + "01" + D8},
      {Info_8{nameY(), type()}, "08" + NY + T},
  };
}

Rows<AnnLookup> lookups() {
  return {
      {AnnLookup_0{moduleMp()}, "00" + MOD},
      {AnnLookup_0{Module{PkgName{""}, ModName{"\xc3\xa9"}}}, "00" + c0 + c1 + "c3a9"},
      {AnnLookup_1{name()}, "01" + N},
  };
}

Rows<ModuleInfo> moduleInfos() {
  return {
      {ModuleInfo{}, c0},
      {ModuleInfo{{moduleMp(), Module{PkgName{"q"}, ModName{""}}}}, c2 + MOD + c1 + "71" + c0},
  };
}

TEST(InfoWire, EveryConstructorBothWaysAndCutAnywhere) { expectEveryConstructor(binaryInfo, results()); }
TEST(AnnLookupWire, EveryConstructorBothWaysAndCutAnywhere) { expectEveryConstructor(binaryAnnLookup, lookups()); }
TEST(ModuleInfoWire, NoTagThenTheModuleListBothWaysAndCutAnywhere) {
  expectEveryConstructor(binaryModuleInfo, moduleInfos());
}

// Module information is the module list alone: the same bytes as the module record's list.
TEST(ModuleInfoWire, SameBytesAsTheModuleList) {
  for (const auto& v : moduleInfos())
    EXPECT_EQ(hex(platform::bytes::toLazyByteString(astcodec::binaryModule.putList(v.value.f0))), hex(v.bytes.bytes));
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binaryModuleInfo.putList({ModuleInfo{}}))), hex(bytesOf(c1 + c0)));
}

// The front end's entry points run the same records.
TEST(InfoWire, ThroughTheFrontEnd) {
  for (const auto& v : results()) {
    EXPECT_EQ(hex(binaryfront::encode(binaryInfo, v.value)), hex(v.bytes.bytes));
    const auto decoded = binaryfront::decodeOrFail(binaryInfo, binaryfront::encode(binaryInfo, v.value));
    ASSERT_EQ(decoded.index(), 1u) << v.value;
    EXPECT_TRUE(std::get<1>(decoded).value == v.value) << v.value;
  }
}

TEST(ReificationReading, TagsBeyondEachCountFailAtTheirOffset) {
  EXPECT_TRUE(failsAt(binaryInfo, "09", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryInfo, "ff", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryInfo, "001a" + c0, 1, invalidTag));                  // the declaration
  EXPECT_TRUE(failsAt(binaryInfo, "00" + D + c1 + "1a", 1 + 9 + 8, invalidTag)); // one in the list
  EXPECT_TRUE(failsAt(binaryInfo, "021a", 1, invalidTag));
  EXPECT_TRUE(failsAt(binaryInfo, "07" + N + T + "02", 12, invalidTag)); // the optional declaration
  EXPECT_TRUE(failsAt(binaryInfo, "07" + N + T + "011a", 13, invalidTag));
  EXPECT_TRUE(failsAt(binaryInfo, "04" + N + countHex(0) + "02", 19, messages::invalidBool));
  EXPECT_TRUE(failsAt(binaryAnnLookup, "02", 0, invalidTag));
  EXPECT_TRUE(failsAt(binaryAnnLookup, "01" + c1 + "7805", 10, invalidTag)); // the name's flavour
}

// The integer of tag 4 follows the name; the boolean follows the integer.
TEST(InfoRequests, IntegerAndBooleanAfterTheName) {
  const auto put = binaryInfo.put(Info(Info_4{name(), 1, true}));
  EXPECT_TRUE(asksFor(put, {18, 64}, {{8, 11}}));
  EXPECT_TRUE(asksFor(put, {19, 64}, {{1, 19}}));
}

// A buffer that runs short inside the declaration of tag 0 resumes inside the declaration's writers; the list count
// that follows tests the free space on its own.
TEST(InfoRequests, ResumedInsideTheDeclarationThenTheListCount) {
  const auto put = binaryInfo.put(Info(Info_0{Dec(Dec_12{{type()}}), {}}));
  EXPECT_TRUE(asksFor(put, {2, 9, 64}, {{8, 2}, {8, 11}}));
  EXPECT_TRUE(asksFor(put, {2, 17, 64}, {{8, 2}})); // 8 bytes left after the declaration: no request
}

} // namespace
