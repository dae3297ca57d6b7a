#pragma once
// Serialized: a value in serialised form, with the representation of its type.

#include <cstdint>
#include <vector>

#include "platform/stream/type_rep.h"
#include "platform/syntax/syntax_reflection.h"

namespace platform::syntax {

struct Serialized {
  platform::stream::TypeRep type;
  std::vector<std::uint8_t> bytes;
  BINKIT_PRODUCT(Serialized, type, bytes)
};

} // namespace platform::syntax
