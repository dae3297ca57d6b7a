// The wire checks, compiled once for every value type.
#include "platform/testing/wire_vectors.h"

#include <algorithm>
#include <optional>

namespace platform::testing {

std::string hexOf(std::string_view hexText) { return hex(bytesOf(hexText)); }

std::ostream& operator<<(std::ostream& out, const Encoding& encoding) { return out << hex(encoding.bytes); }

// concat takes its first argument by value, so `a` stays unchanged; the resulting vector converts
// implicitly to an Encoding.
Encoding operator+(const Encoding& a, const Encoding& b) { return concat(a.bytes, b.bytes); }

std::string countHex(std::uint64_t n) {
  std::string out;
  // Goes from the top byte down, giving 16 digits with leading zeros and no spaces: 26 becomes
  // "000000000000001a".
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
  // Reads has no default constructor, so the empty braces choose the initializer-list one with no
  // lengths. That is also the result when there are no parts.
  Reads out{};
  for (const Reads& part : parts) out = out.then(part);
  return out;
}

namespace {
// `offset` must not lie past the end of `bytes`, or the range is invalid; both callers compare it
// with a size before they call.
std::vector<Byte> from(const std::vector<Byte>& bytes, std::int64_t offset) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end()};
}

// Where each read starts, and after them the end of the last.
std::vector<std::int64_t> readStarts(const Reads& reads) {
  // Lengths {1, 2} give {0, 1, 3}. The leading 0 is there even without reads, so back() is valid
  // and equals the total length.
  std::vector<std::int64_t> starts{0};
  for (std::size_t length : reads.lengths) starts.push_back(starts.back() + static_cast<std::int64_t>(length));
  return starts;
}

// The start of the read that holds the byte at `offset`.
std::int64_t startOfReadAt(const std::vector<std::int64_t>& starts, std::int64_t offset) {
  // upper_bound finds the first start past `offset`, and the one before it is the answer: with
  // starts {0, 1, 3}, offset 2 finds 3 and steps back to 1. The leading 0 guarantees an element to
  // step back to for offsets from 0 up.
  return *(std::upper_bound(starts.begin(), starts.end(), offset) - 1);
}

// The bytes, and the bytes followed by one more, under every split.
std::vector<std::pair<std::string, LazyByteString>> aloneAndFollowed(const std::vector<Byte>& bytes) {
  std::vector<std::pair<std::string, LazyByteString>> inputs = everySplit(bytes);
  // The extra byte exposes a reader that takes more than its value or insists that the input ends
  // there.
  for (auto& [how, input] : everySplit(concat(bytes, {0xAA}))) inputs.emplace_back(how + ", followed", input);
  return inputs;
}

// Each input reads to the value `read` expects, ending at the end of `bytes`, the rest left unread.
::testing::AssertionResult readsBack(const RecordRead& read, const std::vector<Byte>& bytes) {
  for (const auto& [how, input] : aloneAndFollowed(bytes)) {
    const ReadOutcome done = read(input);
    // Checked first because a failed read leaves `equal` false and would otherwise be reported as
    // giving another value.
    if (done.failed)
      return ::testing::AssertionFailure()
             << hex(bytes) << " (" << how << ") fails at " << done.offset << ": " << done.message;
    if (!done.equal) return ::testing::AssertionFailure() << hex(bytes) << " (" << how << ") gives another value";
    if (done.offset != static_cast<std::int64_t>(bytes.size()))
      return ::testing::AssertionFailure() << hex(bytes) << " (" << how << ") stops at " << done.offset;
    // Compared with the input rather than with `bytes`: in the followed cases the one extra byte
    // must still be there.
    if (flat(done.remaining) != from(flat(input), done.offset))
      return ::testing::AssertionFailure() << hex(bytes) << " (" << how << ") leaves " << hex(done.remaining);
  }
  return ::testing::AssertionSuccess();
}

// Reading `bytes` fails with the same message at the same offset under every split, leaving the input from there on;
// `where` says whether that offset and message are the right ones.
template <class Where>
::testing::AssertionResult failsAlike(const RecordRead& read, const std::vector<Byte>& bytes, Where where) {
  // The outcome under the first split, which the later ones must match. A reader that fails at 1
  // on the whole input "01 00" but at 2 when it is cut after the first byte is caught this way,
  // even if `where` would accept both offsets.
  std::optional<ReadOutcome> first;
  for (const auto& [how, input] : everySplit(bytes)) {
    const ReadOutcome failure = read(input);
    if (!failure.failed) return ::testing::AssertionFailure() << hex(bytes) << " (" << how << ") reads as a value";
    const bool same = !first || (failure.offset == first->offset && failure.message == first->message);
    // The offset is compared with the size before from() uses it, so the order of these conditions
    // matters.
    if (!same || !where(failure) || failure.offset > static_cast<std::int64_t>(bytes.size()) ||
        flat(failure.remaining) != from(bytes, failure.offset))
      return ::testing::AssertionFailure() << hex(bytes) << " (" << how << ") fails at " << failure.offset << ": "
                                           << failure.message << ", leaving " << hex(failure.remaining);
    if (!first) first = failure;
  }
  return ::testing::AssertionSuccess();
}
} // namespace

namespace detail {

::testing::AssertionResult pinsBytes(const platform::bytes::Builder& put, const platform::bytes::Builder& putTwice,
                                     const RecordRead& read, const Encoding& encoding) {
  // The writer is checked before the reader: first alone, then in a list, then under small
  // buffers. A failure in readsBack therefore means that the bytes were written as expected.
  const std::vector<Byte>& expected = encoding.bytes;
  const std::string viaPut = hex(platform::bytes::toLazyByteString(put));
  if (viaPut != hex(expected))
    return ::testing::AssertionFailure() << "put writes " << viaPut << ", expected " << hex(expected);
  // A list element has the bytes of the value alone.
  const std::string asList = hex(platform::bytes::toLazyByteString(putTwice));
  // For the value "01 00 02" the list must be the 8-byte count 2, then 01 00 02 01 00 02.
  if (asList != hex(concat(concat(count8(2), expected), expected)))
    return ::testing::AssertionFailure() << "as list elements: " << asList;
  // The bytes do not depend on where the output buffers break: buffers of one size, or of 1, 2 and 3 bytes in turn.
  std::vector<std::vector<std::size_t>> schedules{{1, 2, 3}};
  // Sizes run up to the length of the whole encoding, where it fits one buffer exactly. An empty
  // encoding adds no sizes and is run with the mixed schedule only.
  for (std::size_t size = 1; size <= expected.size(); ++size) schedules.push_back({size});
  for (const auto& sizes : schedules) {
    const auto run = platform::bytes::runScheduled(sizes, put);
    if (flat(run.bytes) != expected)
      return ::testing::AssertionFailure() << "in buffers of " << sizes.front() << " bytes: " << hex(run.bytes);
  }
  return readsBack(read, expected);
}

::testing::AssertionResult readsAs(const RecordRead& read, const Encoding& encoding) {
  return readsBack(read, encoding.bytes);
}

::testing::AssertionResult failsAtEveryCut(const RecordRead& read, const Encoding& encoding,
                                           std::string_view alsoAccepted, const Reads* reads) {
  const std::vector<Byte>& bytes = encoding.bytes;
  std::vector<std::int64_t> starts;
  if (reads != nullptr) {
    starts = readStarts(*reads);
    // The lengths must add up to the encoding, otherwise the expected offsets below would be
    // computed from a wrong layout.
    if (starts.back() != static_cast<std::int64_t>(bytes.size()))
      return ::testing::AssertionFailure() << "the reads cover " << starts.back() << " bytes of " << bytes.size();
  }
  std::int64_t previous = 0;
  // Starts at the empty prefix and stops short of the full encoding, which should decode. An empty
  // encoding has no proper prefix, so it succeeds without a read.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::vector<Byte> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    const auto at = static_cast<std::int64_t>(cut);
    const auto known = [&](const ReadOutcome& failure) {
      // With Reads{1, 2} over "01 00 02", cuts 0, 1 and 2 must fail at 0, 1 and 1. Without reads,
      // cut 2 may fail at 2 or at 1, the offset of the prefix before it.
      const bool where = reads != nullptr ? failure.offset == startOfReadAt(starts, at)
                                          : failure.offset == at || (cut > 0 && failure.offset == previous);
      return where && (failure.message == platform::stream::messages::endOfInput ||
                       (!alsoAccepted.empty() && failure.message == alsoAccepted));
    };
    auto result = failsAlike(read, prefix, known);
    if (!result) return result << " (the first " << cut << " bytes)";
    // Updated only after the check, since `known` refers to this variable and needs the shorter
    // prefix's offset. One unsplit read is enough because failsAlike has just shown that the
    // splits agree. Carrying the offset forward lets a long read keep failing at its start over
    // several cuts.
    previous = read(whole(prefix)).offset;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult failsAt(const RecordRead& read, const Encoding& encoding, std::int64_t offset,
                                   std::string_view message) {
  const std::vector<Byte>& bytes = encoding.bytes;
  // An offset equal to the size is allowed: it is where input that ends between two reads fails.
  if (offset > static_cast<std::int64_t>(bytes.size()))
    return ::testing::AssertionFailure() << "offset " << offset << " lies past " << hex(bytes);
  return failsAlike(read, bytes,
                    [&](const ReadOutcome& failure) { return failure.offset == offset && failure.message == message; });
}

::testing::AssertionResult coversEveryTag(const std::vector<std::vector<Byte>>& encodings, std::size_t count) {
  std::size_t next = 0; // the lowest tag not yet seen
  for (const std::vector<Byte>& bytes : encodings) {
    // A row may repeat the latest tag or introduce the next one. Tags 0, 1, 1, 2 pass; 0, 2 skips
    // one, and 0, 1, 0 goes back. Adding 1 to the tag, instead of subtracting 1 from `next`,
    // avoids wrapping below zero on the first row.
    if (bytes.empty() || bytes.front() > next || std::size_t{bytes.front()} + 1 < next)
      return ::testing::AssertionFailure() << hex(bytes) << " out of tag order, after tag " << next - 1;
    if (bytes.front() == next) ++next;
  }
  // The loop finds gaps and wrong order but not missing rows at the end: tags 0 and 1 with a count
  // of 3 are caught only here.
  if (next != count) return ::testing::AssertionFailure() << "the rows hold tags 0 to " << next - 1 << " of " << count;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult pinsEveryConstructor(const std::vector<ConstructorCase>& constructors,
                                                const platform::bytes::Builder& putAll, const RecordRead& read) {
  // Builds the expected list alongside the single checks: the 8-byte count, then each tag as its
  // constructor passes.
  std::vector<Byte> all = count8(static_cast<std::int64_t>(constructors.size()));
  for (std::size_t k = 0; k < constructors.size(); ++k) {
    const Byte tag = static_cast<Byte>(k);
    const auto& [put, putTwice, readOne] = constructors[k];
    auto result = pinsBytes(put, putTwice, readOne, Encoding{tag});
    if (!result) return result << " (constructor " << k << ")";
    all.push_back(tag);
  }
  const std::string asList = hex(platform::bytes::toLazyByteString(putAll));
  if (asList != hex(all)) return ::testing::AssertionFailure() << "the list of every constructor writes " << asList;
  // A reader that accepts one tag too many passes the loop above and is caught here: with 3
  // constructors, byte 3 must be refused. The cast keeps one byte, so there must be fewer than 256
  // constructors for such a byte to exist.
  auto pastTheLast =
      failsAt(read, Encoding{static_cast<Byte>(constructors.size())}, 0, platform::stream::messages::invalidTag);
  if (!pastTheLast) return pastTheLast << " (the tag past the last)";
  return failsAt(read, Encoding{}, 0, platform::stream::messages::endOfInput);
}

::testing::AssertionResult failedAt(const platform::stream::DecodeError& failure, std::int64_t offset,
                                    std::string_view message, const std::optional<Encoding>& remaining) {
  if (failure.offset != offset || failure.message != message)
    return ::testing::AssertionFailure() << "fails at " << failure.offset << ": " << failure.message;
  // Without `remaining` the leftover input is not compared, whereas an empty Encoding demands that
  // nothing is left.
  if (remaining && flat(failure.remaining) != remaining->bytes)
    return ::testing::AssertionFailure() << "leaves " << hex(failure.remaining) << ", not " << hex(remaining->bytes);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult differOnlyInTheTag(const platform::bytes::Builder& a, const platform::bytes::Builder& b) {
  const std::vector<Byte> x = flat(platform::bytes::toLazyByteString(a));
  const std::vector<Byte> y = flat(platform::bytes::toLazyByteString(b));
  // The empty and size tests come first: they make front() and begin() + 1 valid and keep
  // std::equal inside `y`. "00 05" against "01 05" passes; two equal encodings fail, as their tags
  // must differ.
  if (x.empty() || x.size() != y.size() || x.front() == y.front() || !std::equal(x.begin() + 1, x.end(), y.begin() + 1))
    return ::testing::AssertionFailure() << hex(x) << " against " << hex(y);
  return ::testing::AssertionSuccess();
}

} // namespace detail

::testing::AssertionResult asksFor(const platform::bytes::Builder& builder, const std::vector<std::size_t>& sizes,
                                   const std::vector<platform::bytes::BufferRequest>& requests) {
  const auto run = platform::bytes::runScheduled(sizes, builder);
  // The whole sequence must match, in number and order as well as values. The failure message
  // lists the requests actually made.
  if (run.requests != requests) {
    auto failure = ::testing::AssertionFailure() << "requests:";
    for (const auto& [needed, position] : run.requests) failure << " " << needed << " at " << position;
    return failure;
  }
  // Matching requests say nothing about content, so the bytes are also compared with an encoding
  // made without the given sizes.
  const std::string atOnce = hex(platform::bytes::toLazyByteString(builder));
  if (hex(run.bytes) != atOnce)
    return ::testing::AssertionFailure() << "writes " << hex(run.bytes) << " instead of " << atOnce;
  return ::testing::AssertionSuccess();
}

// EXPECT_TRUE does not stop the test, so later rows still run after one fails, and `what` tells
// which row it was.
void asksForRows(std::initializer_list<RequestRow> rows) {
  for (const auto& [what, builder, sizes, requests] : rows) EXPECT_TRUE(asksFor(builder, sizes, requests)) << what;
}

} // namespace platform::testing
