/*
 * Throws decodeFile's ErrorCall out of line, with the message unchanged.
 */
#include "binaryfront/file_codec.h"

#include "platform/base/errors.h"

namespace binaryfront {

void decodeFile2(const std::string& message) { throw platform::base::ErrorCall(message, "binaryfront.decodeFile"); }

} // namespace binaryfront
