// Decodes arbitrary bytes with every syntax-tree record: the first byte chooses the record, the rest
// is the input, split into two chunks at a point the second byte chooses. A decode either yields a
// value, which must encode back to bytes that decode to an equal value, or fails cleanly. A decoded
// value that writing documents as having no encoding (a zero-denominator fraction) ends the check.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "astcodec/astcodec.h"
#include "astcodec/testing/record_list.h"
#include "binaryfront/binaryfront.h"
#include "unencodable.h"

namespace {

using platform::bytes::ByteString;
using platform::bytes::LazyByteString;

template <class T> void check(const astcodec::Binary<T>& record, const LazyByteString& input) {
  auto result = binaryfront::decodeOrFail(record, input);
  if (result.index() != 1) return;
  const T& value = std::get<1>(result).value;
  const auto bytes = fuzz::encodeIfEncodable([&] { return binaryfront::encode(record, value); });
  if (!bytes) return;
  auto again = binaryfront::decodeOrFail(record, *bytes);
  if (again.index() != 1 || !(std::get<1>(again).value == value)) std::abort();
}

// The check of each record, in the order of the types' names: the corpus keys its inputs by this
// index, which regrouping the families leaves alone.
struct Check {
  std::string_view type;
  void (*run)(const LazyByteString&);
};
#define ASTCODEC_CHECK(T) Check{#T, +[](const LazyByteString& in) { check(astcodec::binary##T, in); }},
constexpr auto checks = [] {
  std::array byType{ASTCODEC_FOR_EACH_RECORD(ASTCODEC_CHECK)};
  std::ranges::sort(byType, {}, &Check::type);
  return byType;
}();
#undef ASTCODEC_CHECK
static_assert(checks[4].type == "Bytes" && checks[13].type == "Exp" && checks[23].type == "Lit",
              "scripts/fuzz-seeds.py writes its seeds for these indices");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto run = checks[data[0] % std::size(checks)].run;
  const std::size_t rest = size - 2;
  const std::size_t cut = data[1] % (rest + 1);
  LazyByteString input;
  input.append(ByteString(std::span<const std::uint8_t>(data + 2, cut)));
  input.append(ByteString(std::span<const std::uint8_t>(data + 2 + cut, rest - cut)));
  run(input);
  return 0;
}
