// Values of the stream framework's ready-made records, in memory and in a file, and how a decode
// reports bad input: binaryfront's decode and decodeFile raise platform::base::ErrorCall, its
// decodeOrFail and decodeFileOrFail return the offset and the message, compatbinary's forms the
// message alone.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "binaryfront/encode_decode.h"
#include "binaryfront/file_codec.h"
#include "compatbinary/decode_or_fail.h"
#include "platform/bytes/byte_string.h"
#include "platform/bytes/lazy_byte_string.h"
#include "platform/stream/binary.h"

using platform::bytes::ByteString;
using platform::bytes::LazyByteString;
namespace stream = platform::stream;

// A name and a count, and a list of them. Records have static storage, so that records built over
// them can take them as template arguments.
inline constexpr auto binaryEntry = stream::binaryPair<stream::binaryString, stream::binaryInt>();
inline constexpr auto binaryEntries = stream::binaryList<binaryEntry>();

int main() {
  const std::pair<std::string, std::int64_t> entry{"\xC3\xA9", 258}; // "é", two bytes of UTF-8
  const ByteString bytes = binaryfront::encode(binaryEntry, entry).toStrict();
  std::cout << platform::bytes::toHex(bytes.span()) << '\n';
  // The string's length counts characters, not bytes: 1, then its UTF-8 bytes. Counts and
  // integers are 8 bytes big-endian.
  if (bytes != ByteString{0, 0, 0, 0, 0, 0, 0, 1, 0xC3, 0xA9, 0, 0, 0, 0, 0, 0, 1, 2}) return 1;
  if (binaryfront::decode(binaryEntry, LazyByteString::fromStrict(bytes)) != entry) return 1;

  // A damaged byte: 0xFF starts no UTF-8 character. binaryfront's failure holds the character's
  // offset; compatbinary's is the text decode would raise, with the offset written into it.
  const auto damaged = LazyByteString::fromStrict({0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xA9, 0, 0, 0, 0, 0, 0, 1, 2});
  const auto failed = binaryfront::decodeOrFail(binaryEntry, damaged);
  if (failed.index() != 0 || std::get<0>(failed).offset != 8) return 1;
  const auto outcome = compatbinary::decodeOrFailIO(binaryEntry, damaged);
  if (outcome.index() != 0 || std::get<0>(outcome) != "decode failed at byte offset 8: invalid UTF-8 character")
    return 1;
  std::cout << std::get<0>(outcome) << '\n';

  // A file holds exactly the encoder's bytes: the count, 21 for ("north", 3), 18 for the entry
  // above. The name is the run's own, so that runs side by side do not share the file.
  const auto path = std::filesystem::temp_directory_path() / ("entries" + std::to_string(std::random_device{}()));
  const std::vector<std::pair<std::string, std::int64_t>> entries{{"north", 3}, entry};
  binaryfront::encodeFile(binaryEntries, path, entries);
  const bool sized = std::filesystem::file_size(path) == 8 + 21 + 18;
  const auto read = binaryfront::decodeFile(binaryEntries, path);
  std::cout << read.size() << " entries, the first " << read[0].first << ' ' << read[0].second << '\n';

  // Cut inside the last integer: binaryfront reports the offset where the integer starts,
  // compatbinary the decoder's message alone (decodeOrFailIO's has the offset in it).
  std::filesystem::resize_file(path, 8 + 21 + 12);
  const auto cut = binaryfront::decodeFileOrFail(binaryEntries, path);
  const auto cutOutcome = compatbinary::decodeFileOrFailPrime(binaryEntries, path);
  std::filesystem::remove(path);
  if (!sized || read != entries) return 1;
  if (cut.index() != 0 || std::get<0>(cut) != binaryfront::FileFailure{39, "unexpected end of input"}) return 1;
  if (cutOutcome.index() != 0 || std::get<0>(cutOutcome) != "unexpected end of input") return 1;
  std::cout << "cut file: " << std::get<0>(cutOutcome) << '\n';
  return 0;
}
