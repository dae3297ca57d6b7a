// The test kit's helpers, compiled once.
#include "platform/testing/test_kit.h"

#include <stdexcept>

#include "platform/bytes/scheduled_driver.h"

namespace platform::testing {

std::vector<Byte> bytesOf(std::string_view hex) {
  std::vector<Byte> out;
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits.push_back(c);
  // Takes digits in pairs, so a lone last digit is ignored: "abc" gives just 0xAB. A pair that
  // does not start with a number makes std::stoul throw.
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<Byte>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return out;
}

std::vector<Byte> flat(const LazyByteString& bytes) {
  // Kept in a named variable because both iterators below must come from the same object and
  // outlive the copy.
  const auto strict = bytes.toStrict();
  return {strict.begin(), strict.end()};
}

std::string hex(const std::vector<Byte>& bytes) { return platform::bytes::toHex(bytes); }
std::string hex(const LazyByteString& bytes) { return hex(flat(bytes)); }

LazyByteString chunked(const std::vector<std::vector<Byte>>& chunks) {
  LazyByteString out;
  for (const auto& c : chunks) out.append(platform::bytes::ByteString(c));
  return out;
}

LazyByteString whole(const std::vector<Byte>& bytes) { return chunked({bytes}); }

// The cuts are positions in the input, not chunk sizes. They must ascend and stay within
// bytes.size(), or the unsigned cut - from wraps. Five bytes with cuts 2 and 3 give chunks of 2, 1
// and 2 bytes.
LazyByteString chunked(const std::vector<Byte>& bytes, const std::vector<std::size_t>& cuts) {
  std::vector<platform::bytes::ByteString> chunks;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    chunks.emplace_back(std::span<const Byte>(bytes.data() + from, cut - from));
    from = cut;
  }
  chunks.emplace_back(std::span<const Byte>(bytes.data() + from, bytes.size() - from));
  return LazyByteString(std::move(chunks));
}

// Covers every single cut point plus the two extremes. Three bytes give four inputs: whole, cut at
// 1, cut at 2, and one byte per chunk. Empty input still gives two, each built from one empty
// chunk.
std::vector<std::pair<std::string, LazyByteString>> everySplit(const std::vector<Byte>& bytes) {
  std::vector<std::pair<std::string, LazyByteString>> out;
  out.emplace_back("whole", chunked(bytes, {}));
  for (std::size_t cut = 1; cut < bytes.size(); ++cut)
    out.emplace_back("cut at " + std::to_string(cut), chunked(bytes, {cut}));
  std::vector<std::size_t> each;
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) each.push_back(cut);
  out.emplace_back("one byte per chunk", chunked(bytes, each));
  return out;
}

std::vector<LazyByteString> splits(const std::vector<Byte>& bytes) {
  std::vector<LazyByteString> out;
  for (auto& [how, input] : everySplit(bytes)) out.push_back(std::move(input));
  return out;
}

std::vector<Byte> concat(std::vector<Byte> a, const std::vector<Byte>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Byte> count8(std::int64_t n) {
  std::vector<Byte> out(8);
  // Most significant byte first: the shift runs from 56 down to 0, so 258 ends in 1, 2 after six
  // zeros. Going through unsigned makes -1 eight 0xFF bytes.
  for (int i = 0; i < 8; ++i) out[i] = static_cast<Byte>(static_cast<std::uint64_t>(n) >> (56 - 8 * i));
  return out;
}

std::vector<Byte> written(const std::function<void(BufferWriter&)>& write) {
  return flat(platform::bytes::runScheduled({1 << 20}, write).bytes);
}

// Returns the message of a std::invalid_argument; an exception of another type passes through to
// the caller.
std::string refusalOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no refusal";
}

} // namespace platform::testing
