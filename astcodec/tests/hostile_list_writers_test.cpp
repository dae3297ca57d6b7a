// The writers of lists over compositions of values that take no bytes refuse exactly the lists their readers
// refuse. A translation unit of its own, apart from the readers' tests: it instantiates every writer of every
// composition.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "astcodec/astcodec.h"
#include "platform/testing/test_kit.h"
#include "platform/testing/wire_vectors.h"

namespace {

using platform::testing::countHex;
using platform::testing::hex;
using platform::testing::hexOf;
using platform::testing::refusalOf;

constexpr auto binaryUnits = platform::stream::binaryList<astcodec::binaryUnit>();

// Compositions of the stream framework over the unit record, over the unit's codec and over records of compositions:
// those of values that take no bytes, and, for contrast, those of values that take some.
using platform::syntax::Unit;
constexpr auto unitPair = platform::stream::binaryPair<astcodec::binaryUnit, astcodec::binaryUnit>();
constexpr auto unitTriple =
    platform::stream::binaryTriple<astcodec::binaryUnit, astcodec::binaryUnit, astcodec::binaryUnit>();
constexpr auto pairOfAPairAndAUnit = platform::stream::binaryPair<unitPair, astcodec::binaryUnit>();
constexpr auto tripleOfPairs = platform::stream::binaryTriple<unitPair, astcodec::binaryUnit, unitPair>();
constexpr auto unitTuple = platform::stream::binaryOf<std::tuple<Unit, Unit, Unit, Unit>>();
constexpr auto pairOfCodecs = platform::stream::binaryOf<std::pair<Unit, std::tuple<Unit, std::pair<Unit, Unit>>>>();
constexpr auto pairOfARecordAndACodec = platform::stream::binaryPair<unitTuple, pairOfCodecs>();
constexpr auto unitAndByte = platform::stream::binaryPair<astcodec::binaryUnit, platform::stream::binaryWord8>();
constexpr auto maybeUnit = platform::stream::binaryMaybe<astcodec::binaryUnit>();
constexpr auto unitAndList = platform::stream::binaryPair<astcodec::binaryUnit, binaryUnits>();
constexpr auto codecOfUnitAndByte = platform::stream::binaryOf<std::tuple<Unit, std::uint8_t>>();

// Lists of `count` default elements, each `element` in the input: every writer of the list (put of the framework's
// list over the element's record, the record's putList, the list's direct writer) refuses it, with
// std::invalid_argument before any byte, exactly when the list's reader refuses those bytes; otherwise each writes
// them.
template <const auto& Elem> void expectListWritersRefuseWhatTheReaderRefuses(const std::string& element) {
  using E = typename std::remove_cvref_t<decltype(Elem)>::value_type;
  static constexpr auto list = platform::stream::binaryList<Elem>();
  for (const std::size_t count : {std::size_t{1}, std::size_t{256}, std::size_t{257}, std::size_t{300}}) {
    SCOPED_TRACE(count);
    const std::vector<E> values(count);
    std::string input = countHex(count);
    for (std::size_t i = 0; i < count; ++i) input += element;
    const bool readable = platform::testing::readsAs(list, input, values);
    if (!readable) {
      EXPECT_TRUE(platform::testing::failsAt(list, input, 8, platform::stream::messages::endOfInput));
    }
    const std::vector<std::function<platform::bytes::LazyByteString()>> writers{
        [&] { return platform::bytes::toLazyByteString(list.put(values)); },
        [&] { return platform::bytes::toLazyByteString(Elem.putList(values)); },
        [&] {
          platform::bytes::ScheduledDriver driver({4096});
          platform::bytes::BufferWriter w(driver, driver.start());
          try {
            list.write(w, values);
          } catch (...) {
            EXPECT_EQ(hex(driver.finish(w.position())), "") << "bytes before the refusal";
            throw;
          }
          return driver.finish(w.position());
        },
    };
    for (std::size_t writer = 0; writer < writers.size(); ++writer) {
      SCOPED_TRACE(writer);
      try {
        const auto bytes = writers[writer]();
        EXPECT_TRUE(readable) << "written, but the reader refuses it";
        EXPECT_EQ(hex(bytes), hexOf(input));
      } catch (const std::invalid_argument& e) {
        EXPECT_FALSE(readable) << "refused, but the reader reads it";
        EXPECT_EQ(std::string(e.what()), platform::stream::messages::tooManyBytelessElements);
      }
    }
  }
}

TEST(HostileLists, ListWritersRefuseExactlyWhatListReadersRefuseForEveryComposition) {
  struct Case {
    const char* name;
    void (*check)(const std::string&);
    std::string element;
  };
  const Case cases[] = {
      {"unit", &expectListWritersRefuseWhatTheReaderRefuses<astcodec::binaryUnit>, ""},
      {"pair of units", &expectListWritersRefuseWhatTheReaderRefuses<unitPair>, ""},
      {"triple of units", &expectListWritersRefuseWhatTheReaderRefuses<unitTriple>, ""},
      {"pair of a pair and a unit", &expectListWritersRefuseWhatTheReaderRefuses<pairOfAPairAndAUnit>, ""},
      {"triple of pairs", &expectListWritersRefuseWhatTheReaderRefuses<tripleOfPairs>, ""},
      {"tuple codec of units", &expectListWritersRefuseWhatTheReaderRefuses<unitTuple>, ""},
      {"pair codec of tuples", &expectListWritersRefuseWhatTheReaderRefuses<pairOfCodecs>, ""},
      {"pair of codec records", &expectListWritersRefuseWhatTheReaderRefuses<pairOfARecordAndACodec>, ""},
      {"unit and a byte", &expectListWritersRefuseWhatTheReaderRefuses<unitAndByte>, "00"},
      {"optional unit", &expectListWritersRefuseWhatTheReaderRefuses<maybeUnit>, "00"},
      {"unit and a list", &expectListWritersRefuseWhatTheReaderRefuses<unitAndList>, countHex(0)},
      {"tuple codec of a unit and a byte", &expectListWritersRefuseWhatTheReaderRefuses<codecOfUnitAndByte>, "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(c.element);
  }
}

} // namespace
