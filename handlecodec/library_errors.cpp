/*
 * Builds the out-of-bounds index message from values the caller has already turned into text.
 */
#include "handlecodec/library_errors.h"

namespace handlecodec {

// The type comes first here but second in the message: "Int", "7", "0", "4" give "array index 7 of
// type Int is out of the bounds (0,4)".
IndexError::IndexError(const std::string& indexType, const std::string& index, const std::string& lower,
                       const std::string& upper)
    : LibraryError("array index " + index + " of type " + indexType + " is out of the bounds (" + lower + "," + upper +
                   ")") {}

} // namespace handlecodec
