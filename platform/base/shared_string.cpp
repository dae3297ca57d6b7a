#include "platform/base/shared_string.h"

#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace platform::base {

SharedString::Block* SharedString::allocate(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("SharedString too long");
  void* memory = ::operator new(sizeof(Block) + text.size());
  Block* b = ::new (memory) Block{{1}, static_cast<std::uint32_t>(text.size())};
  std::memcpy(static_cast<char*>(memory) + sizeof(Block), text.data(), text.size());
  return b;
}

void SharedString::drop(Block* b) noexcept {
  if (b->references.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(b);
}

void SharedString::destroy(Block* b) noexcept {
  b->~Block();
  ::operator delete(b);
}

std::ostream& operator<<(std::ostream& os, const SharedString& s) { return os << s.view(); }

} // namespace platform::base
