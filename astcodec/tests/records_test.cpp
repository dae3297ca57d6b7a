// Every record over generated values: round trips, chunking, buffer breaks, tag ranges, truncation.
#include <gtest/gtest.h>

#include "astcodec/tests/record_list.h"
#include "platform/syntax/testing/random_value.h"
#include "platform/testing/test_kit.h"

namespace {

using namespace astcodec;
using namespace platform::testing;
using platform::bytes::runScheduled;
using platform::syntax::testing::minimumDepth;
using platform::syntax::testing::RandomOptions;
using platform::syntax::testing::RandomValueGenerator;

// Edge-case values; fractions come in lowest terms, as the reader gives them back.
RandomValueGenerator generator(std::uint64_t seed) {
  RandomOptions options;
  options.reducedFractions = true;
  return RandomValueGenerator(seed, 0, options);
}

// A value of T `levels` above the shallowest T can be, so that every type gets varied values.
template <class T> T sample(RandomValueGenerator& values, int levels) {
  return values.make<T>(minimumDepth<T>() + levels);
}

template <class T> std::vector<Byte> encode(const Binary<T>& record, const T& value) {
  return written([&](BufferWriter& w) { record.write(w, value); });
}

template <class T> void expectDecodes(const Binary<T>& record, const LazyByteString& input, const T& expected) {
  auto result = platform::stream::runGetOrFail(record, input);
  ASSERT_EQ(result.index(), 1u) << std::get<0>(result).message << " at " << std::get<0>(result).offset;
  const auto& done = std::get<1>(result);
  EXPECT_TRUE(done.value == expected);
  EXPECT_EQ(done.offset, static_cast<std::int64_t>(input.size()));
  EXPECT_TRUE(done.remaining.empty());
}

// Cuts of the input to decode under: every two-chunk split and byte by byte, for small values;
// evenly spaced splits for larger ones.
std::vector<LazyByteString> cutsOf(const std::vector<Byte>& bytes) {
  if (bytes.size() <= 200) return splits(bytes);
  std::vector<LazyByteString> out;
  for (std::size_t cut = 0; cut <= bytes.size(); cut += bytes.size() / 16 + 1)
    out.push_back(chunked({{bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)},
                           {bytes.begin() + static_cast<std::ptrdiff_t>(cut), bytes.end()}}));
  return out;
}

template <class T> void roundTrips(const Binary<T>& record, const char* name) {
  SCOPED_TRACE(name);
  RandomValueGenerator values = generator(std::hash<std::string_view>{}(name));
  for (int i = 0; i < 12; ++i) {
    const T value = sample<T>(values, 2);
    const std::vector<Byte> bytes = encode(record, value);
    // The record's builder, and writing under tiny buffers, give the same bytes.
    EXPECT_EQ(hex(platform::bytes::toLazyByteString(record.put(value))), hex(bytes));
    EXPECT_EQ(hex(runScheduled({1, 2, 3, 5, 8}, [&](BufferWriter& w) { record.write(w, value); }).bytes), hex(bytes));
    for (const auto& input : cutsOf(bytes)) expectDecodes(record, input, value);
    const T decoded = platform::stream::runGet(record, whole(bytes));
    EXPECT_EQ(hex(encode(record, decoded)), hex(bytes));
    // A list of values is the count, then each value's own bytes.
    const std::vector<T> list{value, decoded};
    std::vector<Byte> expectedList = bytesOf("00 00 00 00 00 00 00 02");
    expectedList.insert(expectedList.end(), bytes.begin(), bytes.end());
    expectedList.insert(expectedList.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(hex(platform::bytes::toLazyByteString(record.putList(list))), hex(expectedList));
  }
}

TEST(Records, EveryRecordRoundTripsUnderEveryChunking) {
#define ROUND_TRIP(record) roundTrips(record, #record);
  ASTCODEC_FOR_EACH_RECORD(ROUND_TRIP)
#undef ROUND_TRIP
}

template <class T> void rejectsTagAtCount(const Binary<T>& record, const char* name) {
  if constexpr (core::SumShape<T> || core::EnumShape<T>) {
    SCOPED_TRACE(name);
    const auto count = static_cast<Byte>(core::constructorCount<T>);
    for (Byte tag : {count, Byte{0xFF}}) {
      auto result = platform::stream::runGetOrFail(record, whole({tag, 0, 0, 0, 0, 0, 0, 0, 0}));
      ASSERT_EQ(result.index(), 0u);
      EXPECT_EQ(std::get<0>(result).offset, 0);
      EXPECT_EQ(std::get<0>(result).message, platform::stream::messages::invalidTag);
    }
  }
}

TEST(Records, EverySumRejectsTagsFromItsConstructorCount) {
#define REJECTS(record) rejectsTagAtCount(record, #record);
  ASTCODEC_FOR_EACH_RECORD(REJECTS)
#undef REJECTS
}

// A sample value of some size; each of its proper prefixes fails, at an offset within the prefix.
template <class T> void truncationFails(const Binary<T>& record, RandomValueGenerator& values) {
  std::vector<Byte> bytes;
  while (bytes.size() < 40) bytes = encode(record, sample<T>(values, 2));
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    auto result =
        platform::stream::runGetOrFail(record, whole({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(k)}));
    ASSERT_EQ(result.index(), 0u) << "prefix of " << k;
    EXPECT_LE(std::get<0>(result).offset, static_cast<std::int64_t>(k));
  }
}

TEST(Records, TruncationAtEveryOffsetFailsNoFurtherThanTheCut) {
  RandomValueGenerator values = generator(99);
  for (int i = 0; i < 3; ++i) {
    truncationFails(binaryDec, values);
    truncationFails(binaryExp, values);
    truncationFails(binaryLit, values);
    truncationFails(binaryInfo, values);
  }
}

inline constexpr auto binderOverSpecificity = binaryTyVarBndr<binarySpecificity>();
inline constexpr auto binderOverUnit = binaryTyVarBndr<binaryUnit>();

TEST(Records, BinderRecordFunctionMatchesTheStaticBinderRecords) {
  RandomValueGenerator values = generator(7);
  for (int i = 0; i < 20; ++i) {
    const auto specified = sample<syntax::TyVarBndr<syntax::Specificity>>(values, 2);
    EXPECT_EQ(hex(encode(binderOverSpecificity, specified)), hex(encode(binaryTyVarBndrSpecificity, specified)));
    expectDecodes(binderOverSpecificity, whole(encode(binaryTyVarBndrSpecificity, specified)), specified);
    const auto unit = sample<syntax::TyVarBndr<syntax::Unit>>(values, 2);
    EXPECT_EQ(hex(encode(binderOverUnit, unit)), hex(encode(binaryTyVarBndrUnit, unit)));
    expectDecodes(binderOverUnit, whole(encode(binaryTyVarBndrUnit, unit)), unit);
    const std::vector list{unit, unit};
    EXPECT_EQ(hex(platform::bytes::toLazyByteString(binderOverUnit.putList(list))),
              hex(platform::bytes::toLazyByteString(binaryTyVarBndrUnit.putList(list))));
  }
}

// A flag record made elsewhere may fill only put, get and putList; binders over it write the flag
// through its put.
inline constexpr Binary<syntax::Specificity> specificityWithoutWriters{binarySpecificity.put, binarySpecificity.get,
                                                                       binarySpecificity.putList, nullptr, nullptr};
inline constexpr auto binderOverBareRecord = binaryTyVarBndr<specificityWithoutWriters>();

TEST(Records, BinderOverARecordWithoutDirectWritersWritesTheFlagThroughPut) {
  using syntax::TyVarBndr;
  const syntax::Name a{syntax::OccName{"a"}, syntax::NameFlavour_0{}};
  const std::string name = "00 00 00 00 00 00 00 01 61 00";
  const TyVarBndr<syntax::Specificity> plain(
      syntax::TyVarBndr_0<syntax::Specificity>{a, syntax::Specificity::InferredSpec});
  const TyVarBndr<syntax::Specificity> kinded(
      syntax::TyVarBndr_1<syntax::Specificity>{a, syntax::Specificity::SpecifiedSpec, syntax::Type(syntax::Type_16{})});
  // Tag, name, flag; the kinded binder then its kind (the field-less type constructor 16).
  const std::string plainBytes = "00 " + name + " 01";
  const std::string kindedBytes = "01 " + name + " 00 10";
  EXPECT_EQ(hex(encode(binderOverBareRecord, plain)), hex(bytesOf(plainBytes.c_str())));
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binderOverBareRecord.put(kinded))),
            hex(bytesOf(kindedBytes.c_str())));
  const std::string listBytes = "00 00 00 00 00 00 00 02 " + plainBytes + " " + kindedBytes;
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(binderOverBareRecord.putList({plain, kinded}))),
            hex(bytesOf(listBytes.c_str())));
  expectDecodes(binderOverBareRecord, whole(bytesOf(kindedBytes.c_str())), kinded);
}

} // namespace
