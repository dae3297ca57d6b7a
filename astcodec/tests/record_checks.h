#pragma once
// Checks that run over every record of a family over generated values: round trips, chunking,
// buffer breaks, the list form and its count's request, tag ranges, truncation. Each family's test file runs them over
// its own records, so that no translation unit compiles the checks for every type.

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "astcodec/core/instances.h"
#include "astcodec/testing/record_list.h"
#include "platform/syntax/families.h"
#include "platform/syntax/testing/random_value_instances.h"
#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace astcodec::testing {

using namespace platform::testing;
using platform::bytes::runScheduled;
using platform::syntax::testing::minimumDepth;
using platform::syntax::testing::RandomOptions;
using platform::syntax::testing::RandomValueGenerator;

// The types of one family (platform/syntax/families.h).
template <class... Ts> struct TypeSet {
  template <class T> static constexpr bool contains = (std::is_same_v<T, Ts> || ...);
  static constexpr std::size_t count = (std::size_t{!std::is_void_v<Ts>} + ...);
};
#define ASTCODEC_COMMA_TYPE(T) , platform::syntax::T
using LiteralTypes = TypeSet<void BINKIT_SYNTAX_LITERAL_TYPES(ASTCODEC_COMMA_TYPE)>;
using TypeTypes = TypeSet<void BINKIT_SYNTAX_TYPE_TYPES(ASTCODEC_COMMA_TYPE)>;
using ExpressionTypes = TypeSet<void BINKIT_SYNTAX_EXPRESSION_TYPES(ASTCODEC_COMMA_TYPE)>;
using DeclarationTypes = TypeSet<void BINKIT_SYNTAX_DECLARATION_TYPES(ASTCODEC_COMMA_TYPE)>;
#undef ASTCODEC_COMMA_TYPE

namespace detail {
template <class Family, class T, class F> void visitIfIn(const Binary<T>& record, const char* name, F& f) {
  if constexpr (Family::template contains<T>) f(record, name);
}
} // namespace detail

// Calls f(record, name) for each record whose type belongs to Family.
template <class Family, class F> void forEachRecordOf(F f) {
#define ASTCODEC_VISIT(T) detail::visitIfIn<Family>(astcodec::binary##T, "binary" #T, f);
  ASTCODEC_FOR_EACH_RECORD(ASTCODEC_VISIT)
#undef ASTCODEC_VISIT
}

// Edge-case values; fractions come in lowest terms, as the reader gives them back.
inline RandomValueGenerator generator(std::uint64_t seed) {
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

// The input, one of the cuts below, reads to the value, ending at its end.
template <class T> void decodesWhole(const Binary<T>& record, const LazyByteString& input, const T& expected) {
  auto result = platform::stream::runGetOrFail(record, input);
  ASSERT_TRUE(decoded(result));
  const auto& done = doneOf(result);
  EXPECT_TRUE(done.value == expected);
  EXPECT_EQ(done.offset, static_cast<std::int64_t>(input.size()));
  EXPECT_TRUE(done.remaining.empty());
}

// Cuts of the input to decode under: every two-chunk split and byte by byte, for small values;
// evenly spaced splits for larger ones.
inline std::vector<LazyByteString> cutsOf(const std::vector<Byte>& bytes) {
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
    for (const auto& input : cutsOf(bytes)) decodesWhole(record, input, value);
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

template <class T> void rejectsTagAtCount(const Binary<T>& record, const char* name) {
  if constexpr (core::SumShape<T> || core::EnumShape<T>) {
    SCOPED_TRACE(name);
    const auto count = static_cast<Byte>(core::constructorCount<T>);
    for (Byte tag : {count, Byte{0xFF}}) {
      auto result = platform::stream::runGetOrFail(record, whole({tag, 0, 0, 0, 0, 0, 0, 0, 0}));
      EXPECT_TRUE(failedAt(result, 0, platform::stream::messages::invalidTag)) << int(tag);
    }
  }
}

// The list form: the empty list is its count alone; a list of two values is the count as 8 bytes big-endian, then
// each value exactly as put writes it alone, and reads back through the framework's list reader. The count asks for 8
// free bytes where it stands: with 7 free it asks for 8 at the start; with 8 it is written in place, and nothing asks
// for room before its end.
template <class T> void listFormHolds(const Binary<T>& record, const char* name) {
  SCOPED_TRACE(name);
  RandomValueGenerator values = generator(std::hash<std::string_view>{}(name) + 1);
  EXPECT_EQ(hex(platform::bytes::toLazyByteString(record.putList({}))), hex(count8(0)));
  EXPECT_TRUE(asksFor(record.putList({}), {7, 64}, {{8, 0}}));
  EXPECT_TRUE(asksFor(record.putList({}), {8, 64}, {}));
  for (int i = 0; i < 4; ++i) {
    const std::vector<T> list{sample<T>(values, 1), sample<T>(values, 1)};
    const std::vector<Byte> expected = concat(concat(count8(2), encode(record, list[0])), encode(record, list[1]));
    EXPECT_EQ(hex(platform::bytes::toLazyByteString(record.putList(list))), hex(expected));
    platform::stream::Reader reader(whole(expected));
    EXPECT_TRUE(platform::stream::Codec<std::vector<T>>::read(reader) == list);
    EXPECT_EQ(reader.offset(), static_cast<std::int64_t>(expected.size()));
    EXPECT_TRUE(asksFor(record.putList(list), {7, std::size_t{1} << 20}, {{8, 0}}));
    const auto eight = runScheduled({8, std::size_t{1} << 20}, record.putList(list));
    for (const platform::bytes::BufferRequest& request : eight.requests) EXPECT_GE(request.position, 8u);
    EXPECT_EQ(hex(eight.bytes), hex(expected));
  }
}

// A sample value of some size; each of its proper prefixes fails, at an offset within the prefix.
template <class T> void truncationFails(const Binary<T>& record, RandomValueGenerator& values) {
  std::vector<Byte> bytes;
  while (bytes.size() < 40) bytes = encode(record, sample<T>(values, 2));
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    auto result =
        platform::stream::runGetOrFail(record, whole({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(k)}));
    ASSERT_FALSE(decoded(result)) << "prefix of " << k;
    EXPECT_LE(failureOf(result).offset, static_cast<std::int64_t>(k));
  }
}

// The family-wide checks of one family's test file.
template <class Family> void everyRecordRoundTrips() {
  forEachRecordOf<Family>([](const auto& record, const char* name) { roundTrips(record, name); });
}
template <class Family> void everyRecordKeepsTheListForm() {
  forEachRecordOf<Family>([](const auto& record, const char* name) { listFormHolds(record, name); });
}
template <class Family> void everySumRejectsTagsFromItsConstructorCount() {
  forEachRecordOf<Family>([](const auto& record, const char* name) { rejectsTagAtCount(record, name); });
}

} // namespace astcodec::testing
