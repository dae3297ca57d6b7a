/*
 * Streams the declarations through cereal's binary archive, then returns the size the buffer
 * reports.
 */
#include <ostream>

#include "bench/tree_cereal.h"
#include "bench/tree_cereal_peer.h"

namespace bench {

std::size_t cerealEncodeInto(OutputBuffer& out, const std::vector<platform::syntax::Dec>& decs) {
  std::ostream stream(&out.stream());
  {
    cereal::BinaryOutputArchive archive(stream);
    archive(decs);
  }
  return out.streamed().size();
}

} // namespace bench
