#include <istream>
#include <streambuf>

#include "bench/tree_cereal.h"
#include "bench/tree_cereal_peer.h"

namespace bench {

namespace {
// A stream buffer that reads a byte range in place.
struct RangeIn : std::streambuf {
  RangeIn(const char* data, std::size_t size) {
    char* p = const_cast<char*>(data);
    setg(p, p, p + size);
  }
};
} // namespace

std::vector<platform::syntax::Dec> cerealDecode(const char* data, std::size_t size) {
  RangeIn buffer(data, size);
  std::istream in(&buffer);
  cereal::BinaryInputArchive archive(in);
  std::vector<platform::syntax::Dec> decs;
  archive(decs);
  return decs;
}

} // namespace bench
