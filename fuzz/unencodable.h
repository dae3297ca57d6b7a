#pragma once
// Re-encoding a decoded value, for the fuzz targets. Some values read back have no encoding, as the
// writers document: a fraction with a zero denominator (std::domain_error) and a value that has no
// encoding or nests too deep (std::invalid_argument). Such a value ends the check of its input.
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/bytes/lazy_byte_string.h"

namespace fuzz {

// The bytes encode() gives, or nothing when it raises one of the exceptions writing documents.
template <class Encode> std::optional<platform::bytes::LazyByteString> encodeIfEncodable(Encode&& encode) {
  try {
    return std::forward<Encode>(encode)();
  } catch (const std::domain_error&) {
    return std::nullopt;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

} // namespace fuzz
