/*
 * Pins the exact bytes the fixed-size primitives store: one value at a time, at unaligned
 * addresses, and in lists run through the builder. The helper written produces a single value's
 * bytes for the example table, the alignment check and the signedness comparison, while the list
 * check compares the builder's output with bytes spelled out by hand. Expectations for host-order
 * primitives are given in little-endian order and passed through hostOrder. The remaining tests
 * fix widths and which primitives share a write operation. No test leaves state behind for
 * another, so they can run in any order.
 */
#include "fixedprims/fixedprims.h"
#include "platform/bytes/bytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The primitive argument serves only to deduce Prim, since write and width are static. The value's
// type is not deduced, so a plain literal such as 255 converts to the primitive's own value_type.
template <class Prim> Bytes written(const Prim&, typename Prim::value_type value) {
  Bytes out(Prim::width);
  Prim::write(value, out.data());
  return out;
}

// Both byte lists are complete once an Example is built, so the test body only compares them. The
// name also becomes part of the test's name and must differ from the others after the clean-up
// done below.
struct Example {
  const char* name;
  Bytes actual;
  Bytes expected;
};

class FixedPrimExamples : public testing::TestWithParam<Example> {};

TEST_P(FixedPrimExamples, WritesExactBytes) { EXPECT_EQ(GetParam().actual, GetParam().expected); }

using namespace fixedprims;
constexpr bool little = std::endian::native == std::endian::little;
// Takes the bytes as a little-endian machine would store them and reverses them on a big-endian
// one. For 0x11223344 the argument is 44 33 22 11, and the reversed form is 11 22 33 44.
Bytes hostOrder(Bytes le) {
  if (!little) std::reverse(le.begin(), le.end());
  return le;
}

// Multi-byte integers mostly have distinct bytes, so a wrong order shows. Negative zero equals
// positive zero as a number, and only its sign byte, 0x80, tells them apart. Both NaN patterns
// have the quiet bit clear: an arithmetic step on the way could set it, turning the float's 0xA0
// into 0xE0, so they check that the bits are copied untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedPrimExamples,
    testing::Values(
        Example{"word8", written(word8, 255), {0xFF}}, Example{"int8", written(int8, -1), {0xFF}},
        Example{"word32BE", written(word32BE, 0x11223344), {0x11, 0x22, 0x33, 0x44}},
        Example{"word32LE", written(word32LE, 0x11223344), {0x44, 0x33, 0x22, 0x11}},
        Example{"word32Host", written(word32Host, 0x11223344), hostOrder({0x44, 0x33, 0x22, 0x11})},
        Example{"int16BE", written(int16BE, -2), {0xFF, 0xFE}}, Example{"int16LE", written(int16LE, -2), {0xFE, 0xFF}},
        Example{"word16BE", written(word16BE, 0x0102), {0x01, 0x02}},
        Example{"word16LE", written(word16LE, 0x0102), {0x02, 0x01}},
        Example{"int32BE", written(int32BE, -2), {0xFF, 0xFF, 0xFF, 0xFE}},
        Example{"int32LE", written(int32LE, -2), {0xFE, 0xFF, 0xFF, 0xFF}},
        Example{"word64BE", written(word64BE, 0x0102030405060708), {1, 2, 3, 4, 5, 6, 7, 8}},
        Example{"word64LE", written(word64LE, 0x0102030405060708), {8, 7, 6, 5, 4, 3, 2, 1}},
        Example{"int64BE", written(int64BE, -2), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
        Example{"int64LE", written(int64LE, -2), {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        Example{"intHost", written(intHost, -1), {0xFF, 0xFF, 0xFF, 0xFF}},
        Example{"wordHost", written(wordHost, 0x11223344), hostOrder({0x44, 0x33, 0x22, 0x11})},
        Example{"floatBE", written(floatBE, 1.0f), {0x3F, 0x80, 0x00, 0x00}},
        Example{"floatLE", written(floatLE, 1.0f), {0x00, 0x00, 0x80, 0x3F}},
        Example{"floatHost", written(floatHost, 1.0f), hostOrder({0x00, 0x00, 0x80, 0x3F})},
        Example{"doubleBE", written(doubleBE, -0.0), {0x80, 0, 0, 0, 0, 0, 0, 0}},
        Example{"doubleLE", written(doubleLE, -0.0), {0, 0, 0, 0, 0, 0, 0, 0x80}},
        Example{"doubleHost", written(doubleHost, -0.0), hostOrder({0, 0, 0, 0, 0, 0, 0, 0x80})},
        Example{"floatBE NaN payload", written(floatBE, std::bit_cast<float>(0x7FA00001u)), {0x7F, 0xA0, 0x00, 0x01}},
        Example{"doubleLE NaN payload",
                written(doubleLE, std::bit_cast<double>(0xFFF0000000000ABCull)),
                {0xBC, 0x0A, 0, 0, 0, 0, 0xF0, 0xFF}},
        Example{"floatLE -0", written(floatLE, -0.0f), {0, 0, 0, 0x80}}),
    [](const testing::TestParamInfo<Example>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "floatLE
      // -0" becomes "floatLE__0". The cast to unsigned char is needed because isalnum is undefined
      // for negative char values.
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(FixedPrims, WidthsAreFixed) {
  EXPECT_EQ(word8.width, 1u);
  EXPECT_EQ(int8.width, 1u);
  EXPECT_EQ(int16Host.width, 2u);
  EXPECT_EQ(wordHost.width, 4u);
  EXPECT_EQ(intHost.width, 4u);
  EXPECT_EQ(floatHost.width, 4u);
  EXPECT_EQ(int64Host.width, 8u);
  EXPECT_EQ(doubleHost.width, 8u);
}

// Equality holds because, for instance, word16LE and word16Host have the same type. The signed
// pairs are separate instantiations, Little and Host, whose functions store the same bytes at
// different addresses. A linker set to fold identical functions regardless of address would make
// the inequalities fail.
TEST(FixedPrims, UnsignedLittleEndianSharesHostOperation) {
  EXPECT_EQ(word16LE.writeOperation, word16Host.writeOperation);
  EXPECT_EQ(word32LE.writeOperation, word32Host.writeOperation);
  EXPECT_EQ(word64LE.writeOperation, word64Host.writeOperation);
  // The signed ones, wordHost and intHost have operations of their own.
  EXPECT_NE(reinterpret_cast<void*>(int16LE.writeOperation), reinterpret_cast<void*>(int16Host.writeOperation));
  EXPECT_NE(reinterpret_cast<void*>(int32LE.writeOperation), reinterpret_cast<void*>(int32Host.writeOperation));
  EXPECT_NE(reinterpret_cast<void*>(int64LE.writeOperation), reinterpret_cast<void*>(int64Host.writeOperation));
  // wordHost and word32Host store the same bytes, but wordHost goes through a named wrapper, which
  // gives it an address of its own.
  EXPECT_NE(reinterpret_cast<void*>(wordHost.writeOperation), reinterpret_cast<void*>(word32Host.writeOperation));
  EXPECT_NE(reinterpret_cast<void*>(intHost.writeOperation), reinterpret_cast<void*>(int32Host.writeOperation));
}

// Same bytes at every residue modulo the width, and neither neighbour touched.
template <class Prim> void checkEveryAlignment(const Prim& prim, typename Prim::value_type value) {
  constexpr std::size_t w = Prim::width;
  const Bytes reference = written(prim, value);
  // Room for the widest case: a width of 8 at offset 9 fills bytes 9 to 16, and the byte checked
  // after it is 17.
  alignas(16) std::array<std::uint8_t, 32> area{};
  // Starting at 1 leaves a byte in front to check. For a width of 8 the offsets 1 to 9 give the
  // residues 1 to 7, 0 and 1.
  for (std::size_t offset = 1; offset <= w + 1; ++offset) {
    // Refilled each time, so that bytes left from the previous offset cannot pass for this one's
    // or spoil the neighbour checks.
    area.fill(0xA5);
    Prim::write(value, area.data() + offset);
    EXPECT_EQ(area[offset - 1], 0xA5) << "byte before, offset " << offset;
    EXPECT_EQ(area[offset + w], 0xA5) << "byte after, offset " << offset;
    EXPECT_EQ(Bytes(area.begin() + static_cast<std::ptrdiff_t>(offset),
                    area.begin() + static_cast<std::ptrdiff_t>(offset + w)),
              reference)
        << "offset " << offset;
  }
}

// Results are compared as bytes, so the NaN case works although a NaN is unequal to itself.
TEST(FixedPrims, EveryAlignmentGivesTheSameBytesAndLeavesNeighbours) {
  checkEveryAlignment(word8, 0x5A);
  checkEveryAlignment(int8, -7);
  checkEveryAlignment(word16BE, 0xBEEF);
  checkEveryAlignment(word16LE, 0xBEEF);
  checkEveryAlignment(int16BE, -300);
  checkEveryAlignment(int16LE, -300);
  checkEveryAlignment(int16Host, -300);
  checkEveryAlignment(word32BE, 0xDEADBEEF);
  checkEveryAlignment(word32Host, 0xDEADBEEF);
  checkEveryAlignment(int32BE, -123456);
  checkEveryAlignment(int32LE, -123456);
  checkEveryAlignment(int32Host, -123456);
  checkEveryAlignment(wordHost, 0xCAFEBABE);
  checkEveryAlignment(intHost, -1);
  checkEveryAlignment(word64BE, 0x0123456789ABCDEF);
  checkEveryAlignment(word64Host, 0x0123456789ABCDEF);
  checkEveryAlignment(int64BE, -1234567890123);
  checkEveryAlignment(int64LE, -1234567890123);
  checkEveryAlignment(int64Host, -1234567890123);
  checkEveryAlignment(floatBE, -1.5f);
  checkEveryAlignment(floatLE, std::numeric_limits<float>::infinity());
  checkEveryAlignment(floatHost, 3.25f);
  checkEveryAlignment(doubleBE, -0.0);
  checkEveryAlignment(doubleLE, 1e300);
  checkEveryAlignment(doubleHost, std::numeric_limits<double>::quiet_NaN());
}

// A list of two values through the builder, b at every third place: each value's bytes in turn,
// whatever the length of the run and wherever the buffers break.
template <class Prim>
void checkList(const Prim& prim, typename Prim::value_type a, const Bytes& bytesA, typename Prim::value_type b,
               const Bytes& bytesB) {
  // The longest list, 33 values of 8 bytes, takes 264 bytes and fits in 4096. Sizes 3, 5 and 7 are
  // each smaller than one 8-byte value, and 16 holds exactly two.
  const std::vector<std::vector<std::size_t>> schedules = {{4096}, {3, 5, 7}, {16}};
  // Zero expects empty output, and counts below 3 hold no b. The larger counts fall on and around
  // 8 and on both sides of 32.
  for (std::size_t count : {0, 1, 2, 3, 7, 8, 9, 31, 33}) {
    std::vector<typename Prim::value_type> values;
    Bytes expected;
    for (std::size_t i = 0; i < count; ++i) {
      // Three shares no factor with a power of two, so b moves about within blocks of 2, 4 or 8
      // values: in blocks of 8 it stands at 2 and 5, then at 0 (index 8). The next line must use
      // the same condition to keep values and bytes in step.
      values.push_back(i % 3 == 2 ? b : a);
      const Bytes& bytes = i % 3 == 2 ? bytesB : bytesA;
      expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    for (const auto& sizes : schedules) {
      const auto run = platform::bytes::runScheduled(sizes, platform::bytes::primMapVector(prim, values));
      const auto out = run.bytes.toStrict();
      EXPECT_EQ(Bytes(out.begin(), out.end()), expected) << count << " values, first buffer " << sizes[0];
    }
  }
}

TEST(FixedPrims, ListsThroughTheBuilderStoreEachValueInTurn) {
  checkList(word8, 255, {0xFF}, 1, {0x01});
  checkList(word16BE, 0x0102, {0x01, 0x02}, 0xA1B2, {0xA1, 0xB2});
  checkList(int16LE, -2, {0xFE, 0xFF}, 0x1234, {0x34, 0x12});
  checkList(word32BE, 0x11223344, {0x11, 0x22, 0x33, 0x44}, 0xA1B2C3D4, {0xA1, 0xB2, 0xC3, 0xD4});
  checkList(word32LE, 0x11223344, {0x44, 0x33, 0x22, 0x11}, 0xA1B2C3D4, {0xD4, 0xC3, 0xB2, 0xA1});
  checkList(int32BE, -2, {0xFF, 0xFF, 0xFF, 0xFE}, 0x01020304, {0x01, 0x02, 0x03, 0x04});
  // Unlike the Ordered primitives in this list, wordHost is a plain FixedPrim without writeRun, so
  // its values have no whole-run store to go through.
  checkList(wordHost, 0x11223344, hostOrder({0x44, 0x33, 0x22, 0x11}), 0xA1B2C3D4, hostOrder({0xD4, 0xC3, 0xB2, 0xA1}));
  checkList(word64BE, 0x0102030405060708, {1, 2, 3, 4, 5, 6, 7, 8}, 0xA1B2C3D4E5F60718,
            {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18});
  checkList(int64LE, -2, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0x0102030405060708,
            {8, 7, 6, 5, 4, 3, 2, 1});
  checkList(word64Host, 0x0102030405060708, hostOrder({8, 7, 6, 5, 4, 3, 2, 1}), 0xA1B2C3D4E5F60718,
            hostOrder({0x18, 0x07, 0xF6, 0xE5, 0xD4, 0xC3, 0xB2, 0xA1}));
  checkList(floatBE, 1.0f, {0x3F, 0x80, 0x00, 0x00}, -0.0f, {0x80, 0x00, 0x00, 0x00});
  checkList(floatLE, 1.0f, {0x00, 0x00, 0x80, 0x3F}, -0.0f, {0x00, 0x00, 0x00, 0x80});
  checkList(doubleBE, -0.0, {0x80, 0, 0, 0, 0, 0, 0, 0}, 1.0, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0});
  checkList(doubleLE, -0.0, {0, 0, 0, 0, 0, 0, 0, 0x80}, 1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
}

// Two's complement gives both types the same bits: -1 is all ones, and the smallest 64-bit integer
// is the top bit alone.
TEST(FixedPrims, SignednessNeverChangesBytes) {
  EXPECT_EQ(written(int32BE, -1), written(word32BE, 0xFFFFFFFFu));
  EXPECT_EQ(written(int64LE, std::numeric_limits<std::int64_t>::min()), written(word64LE, 0x8000000000000000ull));
  EXPECT_EQ(written(int16Host, -32768), written(word16Host, 0x8000));
}

TEST(FixedPrims, ConstantsAreUsableAtCompileTime) {
  static_assert(word64BE.width == 8);
  // Fails to compile if FixedPrim or Ordered gains a non-static data member or a virtual function.
  static_assert(std::is_empty_v<decltype(word64BE)>);
}

} // namespace
