#pragma once
// Destruction of trees of any depth with a bounded stack. Every recursive path through the syntax
// types passes through a sum, so each sum's destructor counts how many sum destructors are running
// on this thread. Past a fixed nesting it does not destroy its constructor in place: it moves the
// constructor (a few pointers: boxes and vectors move without copying) into a node of its own,
// queued on the thread, and the outermost destructor destroys the queued nodes one at a time once
// it is done. The stack then holds at most `maxTeardownNesting` sum levels, whatever the depth of
// the tree.
//
// The count is raised in the sum's destructor and lowered by the scope member declared before the
// sum's value. A constructor that throws destroys that member without the destructor having run,
// so every constructor builds its value through `buildPaired`, which raises the count before the
// exception leaves: a failed copy leaves the count where it was.

#include <cstddef>
#include <new>

namespace platform::syntax::detail {

inline constexpr int maxTeardownNesting = 64;

class TeardownQueue {
public:
  using Destroy = void (*)(void*) noexcept;
  struct Pending {
    void* node;
    Destroy destroy;
  };
  struct State {
    int nesting;
    std::size_t count;
    std::size_t capacity;
    Pending* items;
  };

  static void defer(void* node, Destroy destroy) noexcept;
  static void drain() noexcept;

  static inline thread_local State state{};
};

// One per sum type (an empty member takes no room only when no other member at its address has
// the same type, and a sum's first constructor often starts with another sum).
template <class Owner> class TeardownScope {
public:
  // First in a sum's destructor, before its members are destroyed.
  template <class Variant, class Move> void enter(Variant& value, Move move) noexcept {
    TeardownQueue::State& s = TeardownQueue::state;
    if (s.nesting >= maxTeardownNesting) {
      if (auto* node = new (std::nothrow) Variant(move(value)))
        TeardownQueue::defer(node, [](void* p) noexcept { delete static_cast<Variant*>(p); });
      // Without memory for the node the constructor is destroyed in place, one level deeper.
    }
    ++s.nesting;
  }
  // Runs after the sum's `value` (declared after this scope) has been destroyed.
  ~TeardownScope() {
    TeardownQueue::State& s = TeardownQueue::state;
    if (--s.nesting == 0 && s.count != 0) TeardownQueue::drain();
  }
};

// The sum's value built by `build`, in a constructor's member initialiser; should building throw,
// the count is raised once, to be lowered again by the unfinished sum's scope.
template <class Build> auto buildPaired(Build&& build) -> decltype(build()) {
  try {
    return build();
  } catch (...) {
    ++TeardownQueue::state.nesting;
    throw;
  }
}

} // namespace platform::syntax::detail
