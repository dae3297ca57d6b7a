/*
 * Throws copies of one shared panic for out-of-range seeks.
 */
#include "handlecodec/deferred.h"

namespace handlecodec {

const platform::base::Panic& seekOutOfRange() {
  // Built on first call, once even under concurrency.
  static const platform::base::Panic panic("seekBinNoExpand: seek out of range");
  return panic;
}

void throwSeekOutOfRange() { throw seekOutOfRange(); }

} // namespace handlecodec
