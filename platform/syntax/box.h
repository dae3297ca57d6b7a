#pragma once
// Box<T>: the owning box of recursive fields. A deep-copying value wrapper around one heap T,
// so that a type may hold itself (directly or through other types) as a field.
//
// A box allocates only when it is given a value: an empty box (default-constructed or moved
// from) reads as a default T, and writing through it allocates that default T first. So readers
// that fill a box in place allocate its node once, and an empty box equals a box of a default T.

#include <new>
#include <ostream>
#include <utility>

namespace platform::syntax {

template <class T> class Box {
public:
  using value_type = T;

  Box() noexcept = default;
  Box(T value) : ptr_(new T(std::move(value))) {} // NOLINT: implicit, boxes are transparent
  // A T built in place from `args`.
  template <class... Args> explicit Box(std::in_place_t, Args&&... args) : ptr_(new T(std::forward<Args>(args)...)) {}
  Box(const Box& other) : ptr_(other.ptr_ == nullptr ? nullptr : new T(*other.ptr_)) {}
  Box(Box&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  Box& operator=(const Box& other) {
    if (this != &other) Box(other).swap(*this);
    return *this;
  }
  Box& operator=(Box&& other) noexcept {
    Box(std::move(other)).swap(*this);
    return *this;
  }
  Box& operator=(T value) {
    if (ptr_ != nullptr) {
      *ptr_ = std::move(value);
    } else {
      ptr_ = new T(std::move(value));
    }
    return *this;
  }
  ~Box() { delete ptr_; }

  void swap(Box& other) noexcept { std::swap(ptr_, other.ptr_); }
  // Whether the box owns a node (an empty one reads as a default T).
  bool ownsValue() const noexcept { return ptr_ != nullptr; }

  T& operator*() { return get(); }
  const T& operator*() const noexcept { return get(); }
  T* operator->() { return &get(); }
  const T* operator->() const noexcept { return &get(); }
  T& get() {
    if (ptr_ == nullptr) ptr_ = new T();
    return *ptr_;
  }
  const T& get() const noexcept { return ptr_ != nullptr ? *ptr_ : defaultValue(); }

  friend bool operator==(const Box& a, const Box& b) { return a.ptr_ == b.ptr_ || a.get() == b.get(); }
  friend std::ostream& operator<<(std::ostream& os, const Box& b) { return os << b.get(); }

private:
  // Built in static storage and never destroyed, so that an empty box reads as a default T from
  // the destructors of static objects too.
  static const T& defaultValue() noexcept {
    alignas(T) static unsigned char storage[sizeof(T)];
    static const T& value = *new (storage) T{};
    return value;
  }

  T* ptr_ = nullptr;
};

} // namespace platform::syntax
