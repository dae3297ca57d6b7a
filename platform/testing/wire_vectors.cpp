// The wire checks, compiled once for every value type.
#include "platform/testing/wire_vectors.h"

#include <algorithm>

namespace platform::testing {

std::string hexOf(std::string_view hexText) { return hex(bytesOf(hexText)); }

std::string countHex(std::uint64_t n) {
  std::string out;
  for (int shift = 56; shift >= 0; shift -= 8) {
    static constexpr char digits[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned>((n >> shift) & 0xFF);
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
  }
  return out;
}

Reads Reads::then(const Reads& next) const {
  std::vector<std::size_t> both = lengths;
  both.insert(both.end(), next.lengths.begin(), next.lengths.end());
  return Reads(std::move(both));
}

Reads Reads::of(std::initializer_list<Reads> parts) {
  Reads out{};
  for (const Reads& part : parts) out = out.then(part);
  return out;
}

namespace {
std::vector<Byte> from(const std::vector<Byte>& bytes, std::int64_t offset) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end()};
}

// Where each read starts, and after them the end of the last.
std::vector<std::int64_t> readStarts(const Reads& reads) {
  std::vector<std::int64_t> starts{0};
  for (std::size_t length : reads.lengths) starts.push_back(starts.back() + static_cast<std::int64_t>(length));
  return starts;
}

// The start of the read that holds the byte at `offset`.
std::int64_t startOfReadAt(const std::vector<std::int64_t>& starts, std::int64_t offset) {
  return *(std::upper_bound(starts.begin(), starts.end(), offset) - 1);
}
} // namespace

namespace detail {

::testing::AssertionResult pinsBytes(const platform::bytes::Builder& put, const platform::bytes::Builder& putTwice,
                                     const RecordRead& read, std::string_view hexText) {
  const std::vector<Byte> expected = bytesOf(hexText);
  const std::string viaPut = hex(platform::bytes::toLazyByteString(put));
  if (viaPut != hex(expected))
    return ::testing::AssertionFailure() << "put writes " << viaPut << ", expected " << hex(expected);
  // A list element has the bytes of the value alone.
  const std::string asList = hex(platform::bytes::toLazyByteString(putTwice));
  if (asList != hex(bytesOf(countHex(2) + std::string(hexText) + std::string(hexText))))
    return ::testing::AssertionFailure() << "as list elements: " << asList;
  // The bytes do not depend on where the output buffers break.
  for (std::size_t size = 1; size <= expected.size(); ++size) {
    const auto run = platform::bytes::runScheduled({size}, put);
    if (flat(run.bytes) != expected)
      return ::testing::AssertionFailure() << "in buffers of " << size << " bytes: " << hex(run.bytes);
  }
  std::vector<Byte> followed = expected;
  followed.push_back(0xAA);
  std::vector<LazyByteString> inputs = splits(expected);
  inputs.push_back(whole(followed));
  for (const LazyByteString& input : inputs) {
    const ReadOutcome done = read(input);
    if (done.failed)
      return ::testing::AssertionFailure()
             << "reading " << hex(input) << " fails at " << done.offset << ": " << done.message;
    if (!done.equal) return ::testing::AssertionFailure() << "reading " << hex(input) << " gives another value";
    if (done.offset != static_cast<std::int64_t>(expected.size()))
      return ::testing::AssertionFailure() << "reading " << hex(input) << " stops at " << done.offset;
    if (flat(done.remaining) != from(flat(input), done.offset))
      return ::testing::AssertionFailure() << "reading " << hex(input) << " leaves " << hex(done.remaining);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult failsAtEveryCut(const RecordRead& read, std::string_view hexText,
                                           std::string_view alsoAccepted, const Reads* reads) {
  const std::vector<Byte> bytes = bytesOf(hexText);
  std::vector<std::int64_t> starts;
  if (reads != nullptr) {
    starts = readStarts(*reads);
    if (starts.back() != static_cast<std::int64_t>(bytes.size()))
      return ::testing::AssertionFailure() << "the reads cover " << starts.back() << " bytes of " << bytes.size();
  }
  std::int64_t previous = 0;
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::vector<Byte> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    const ReadOutcome failure = read(whole(prefix));
    if (!failure.failed) return ::testing::AssertionFailure() << "the first " << cut << " bytes read as a value";
    const auto at = static_cast<std::int64_t>(cut);
    const bool where = reads != nullptr ? failure.offset == startOfReadAt(starts, at)
                                        : failure.offset == at || (cut > 0 && failure.offset == previous);
    const bool known = failure.message == platform::stream::messages::endOfInput ||
                       (!alsoAccepted.empty() && failure.message == alsoAccepted);
    if (!known || !where || flat(failure.remaining) != from(prefix, failure.offset))
      return ::testing::AssertionFailure() << "the first " << cut << " bytes fail at " << failure.offset << ": "
                                           << failure.message << ", leaving " << hex(failure.remaining);
    previous = failure.offset;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult failsAt(const RecordRead& read, std::string_view hexText, std::int64_t offset,
                                   std::string_view message) {
  const std::vector<Byte> bytes = bytesOf(hexText);
  if (offset > static_cast<std::int64_t>(bytes.size()))
    return ::testing::AssertionFailure() << "offset " << offset << " lies past " << hex(bytes);
  const std::vector<Byte> rest = from(bytes, offset);
  for (const auto& [how, input] : everySplit(bytes)) {
    const ReadOutcome failure = read(input);
    if (!failure.failed) return ::testing::AssertionFailure() << hex(bytes) << " (" << how << ") reads as a value";
    if (failure.offset != offset || failure.message != message)
      return ::testing::AssertionFailure()
             << hex(bytes) << " (" << how << ") fails at " << failure.offset << ": " << failure.message;
    if (flat(failure.remaining) != rest)
      return ::testing::AssertionFailure()
             << hex(bytes) << " (" << how << ") leaves " << hex(failure.remaining) << ", not " << hex(rest);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult differOnlyInTheTag(const platform::bytes::Builder& a, const platform::bytes::Builder& b) {
  const std::vector<Byte> x = flat(platform::bytes::toLazyByteString(a));
  const std::vector<Byte> y = flat(platform::bytes::toLazyByteString(b));
  if (x.empty() || x.size() != y.size() || x.front() == y.front() || !std::equal(x.begin() + 1, x.end(), y.begin() + 1))
    return ::testing::AssertionFailure() << hex(x) << " against " << hex(y);
  return ::testing::AssertionSuccess();
}

} // namespace detail

::testing::AssertionResult asksFor(const platform::bytes::Builder& builder, const std::vector<std::size_t>& sizes,
                                   const std::vector<platform::bytes::BufferRequest>& requests) {
  const auto run = platform::bytes::runScheduled(sizes, builder);
  if (run.requests != requests) {
    auto failure = ::testing::AssertionFailure() << "requests:";
    for (const auto& [needed, position] : run.requests) failure << " " << needed << " at " << position;
    return failure;
  }
  const std::string atOnce = hex(platform::bytes::toLazyByteString(builder));
  if (hex(run.bytes) != atOnce)
    return ::testing::AssertionFailure() << "writes " << hex(run.bytes) << " instead of " << atOnce;
  return ::testing::AssertionSuccess();
}

} // namespace platform::testing
