/*
 * Builds the run failure text, such as "decode failed at byte offset 12: negative count".
 */
#include "platform/stream/messages.h"

namespace platform::stream::messages {

std::string runFailure(std::int64_t offset, std::string_view message) {
  std::string text = "decode failed at byte offset ";
  text += std::to_string(offset);
  text += ": ";
  text += message;
  return text;
}

} // namespace platform::stream::messages
