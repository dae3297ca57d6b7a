// A codec of one's own type for the stream framework: Codec<T>, the record binaryOf<T>(), records
// built over it, and binaryfront's encode and decode.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "binaryfront/binaryfront.h"
#include "platform/stream/stream.h"

// A sensor's reading: the sensor's name and a temperature in tenths of a kelvin, never negative.
struct Reading {
  std::string sensor;
  std::int64_t decikelvin = 0;
  bool operator==(const Reading&) const = default;
};

namespace platform::stream {
template <> struct Codec<Reading> {
  // The fields in order, each through the framework's own codec: the string as the count of its
  // characters (code points, not bytes) in 8 bytes big-endian, then its UTF-8 bytes; then 8 bytes
  // big-endian.
  static void write(BufferWriter& w, const Reading& r) {
    checkTemperature(r.decikelvin);
    Codec<std::string>::write(w, r.sensor); // throws for ill-formed UTF-8
    Codec<std::int64_t>::write(w, r.decikelvin);
  }
  static Reading read(Reader& r) {
    Reading reading{Codec<std::string>::read(r), Codec<std::int64_t>::read(r)}; // read left to right
    if (reading.decikelvin < 0) r.fail("negative temperature");
    return reading;
  }
  // Optional. The fewest bytes a value takes: list readers reserve no more elements than the
  // input left could hold.
  static constexpr std::size_t minSize = 16;
  // Optional. Throws what write would throw, so that put and putList refuse the value before they
  // copy it, and so do the records built over this one.
  static void checkWritable(const Reading& r) {
    checkTemperature(r.decikelvin);
    Codec<std::string>::checkWritable(r.sensor);
  }
  static void checkTemperature(std::int64_t decikelvin) {
    if (decikelvin < 0) throw std::invalid_argument("negative temperature");
  }
};
} // namespace platform::stream

// Records have static storage, so that records built over them can take them as template arguments.
inline constexpr auto binaryReading = platform::stream::binaryOf<Reading>();
inline constexpr auto binaryReadings = platform::stream::binaryList<binaryReading>();

int main() {
  const std::vector<Reading> readings{{"north", 2931}, {"south", 2874}};
  const auto bytes = binaryfront::encode(binaryReadings, readings);
  std::cout << bytes.size() << " bytes\n"; // 8 for the count, 21 for each reading
  if (binaryfront::decode(binaryReadings, bytes) != readings) return 1;

  // A value without an encoding is refused before anything is copied or written.
  try {
    (void)binaryReadings.put({{"east", -1}});
    return 1;
  } catch (const std::invalid_argument& refused) {
    std::cout << "refused: " << refused.what() << '\n';
  }
  return 0;
}
