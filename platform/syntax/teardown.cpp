#include "platform/syntax/teardown.h"

#include <cstdlib>

namespace platform::syntax::detail {

void TeardownQueue::defer(void* node, Destroy destroy) noexcept {
  State& s = state;
  if (s.count == s.capacity) {
    const std::size_t capacity = s.capacity == 0 ? 64 : 2 * s.capacity;
    auto* grown = static_cast<Pending*>(std::realloc(s.items, capacity * sizeof(Pending)));
    if (grown == nullptr) {
      destroy(node); // no room to queue it: destroyed now, one level deeper
      return;
    }
    s.items = grown;
    s.capacity = capacity;
  }
  s.items[s.count++] = Pending{node, destroy};
}

void TeardownQueue::drain() noexcept {
  State& s = state;
  ++s.nesting; // nodes destroyed here queue what lies deeper instead of draining themselves
  while (s.count != 0) {
    const Pending next = s.items[--s.count];
    next.destroy(next.node);
  }
  --s.nesting;
  std::free(s.items);
  s = State{};
}

} // namespace platform::syntax::detail
