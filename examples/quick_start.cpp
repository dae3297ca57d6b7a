// A type of one's own through Codec<T>: encoded and decoded in memory, a failure as a value, and a
// file written and read back.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <variant>

#include "binaryfront/binaryfront.h"
#include "platform/stream/stream.h"

struct Point {
  std::string name;
  std::int64_t x = 0;
  bool operator==(const Point&) const = default;
};

namespace platform::stream {
template <> struct Codec<Point> {
  static void write(BufferWriter& w, const Point& p) {
    Codec<std::string>::write(w, p.name); // 8-byte count of characters, then UTF-8
    Codec<std::int64_t>::write(w, p.x);   // 8 bytes big-endian
  }
  static Point read(Reader& r) { return Point{Codec<std::string>::read(r), Codec<std::int64_t>::read(r)}; }
};
} // namespace platform::stream

inline constexpr auto binaryPoint = platform::stream::binaryOf<Point>();

int main() {
  const Point p{"origin", 7};
  const auto bytes = binaryfront::encode(binaryPoint, p); // 8 + 6 + 8 = 22 bytes
  if (bytes.size() != 22 || binaryfront::decode(binaryPoint, bytes) != p) return 1;

  // A failure as a value: the input cut after 20 bytes ends inside the integer, which starts at 14.
  const auto cut = platform::bytes::LazyByteString::fromStrict(bytes.toStrict().take(20));
  const auto failed = binaryfront::decodeOrFail(binaryPoint, cut);
  if (failed.index() != 0 || std::get<0>(failed).offset != 14) return 1;
  std::cout << "failed at " << std::get<0>(failed).offset << ": " << std::get<0>(failed).message << '\n';

  // A file holds exactly the encoder's bytes.
  const auto path = std::filesystem::temp_directory_path() / ("point" + std::to_string(std::random_device{}()));
  binaryfront::encodeFile(binaryPoint, path, p);
  const Point read = binaryfront::decodeFile(binaryPoint, path);
  std::filesystem::remove(path);
  std::cout << read.name << ' ' << read.x << '\n';
  return read == p ? 0 : 1;
}
