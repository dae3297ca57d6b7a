/*
 * Throws for a list of over 256 byteless values; exactly 256 pass.
 */
#include "platform/stream/codec.h"

#include <stdexcept>
#include <string>

namespace platform::stream {

void checkBytelessCount(std::size_t count) {
  if (count > maxBytelessElements) throw std::invalid_argument(std::string(messages::tooManyBytelessElements));
}

} // namespace platform::stream
