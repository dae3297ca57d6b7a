#pragma once
// Box<T>: the owning box of recursive fields. A deep-copying value wrapper around one heap T,
// so that a type may hold itself (directly or through other types) as a field.

#include <ostream>
#include <utility>

namespace platform::syntax {

template <class T> class Box {
public:
  using value_type = T;

  // Holds a default T, so that readers can assign fields in order.
  Box() : ptr_(new T()) {}
  Box(T value) : ptr_(new T(std::move(value))) {} // NOLINT: implicit, boxes are transparent
  Box(const Box& other) : ptr_(new T(*other)) {}
  // A moved-from box holds nothing; it may only be assigned to or destroyed.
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

  T& operator*() noexcept { return *ptr_; }
  const T& operator*() const noexcept { return *ptr_; }
  T* operator->() noexcept { return ptr_; }
  const T* operator->() const noexcept { return ptr_; }
  T& get() noexcept { return *ptr_; }
  const T& get() const noexcept { return *ptr_; }

  friend bool operator==(const Box& a, const Box& b) { return *a == *b; }
  friend std::ostream& operator<<(std::ostream& os, const Box& b) { return os << *b; }

private:
  T* ptr_;
};

} // namespace platform::syntax
