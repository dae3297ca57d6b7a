/*
 * Starts the walk at the vector, which itself counts as a node.
 */
#include "bench/tree_walk.h"

namespace bench {

void TreeWalk::visitAll(const std::vector<platform::syntax::Dec>& decs) { visit(decs); }

} // namespace bench
