#pragma once
// A compiler name as the serialiser sees it: an opaque value that callers put into the name hooks
// and take out again. The serialiser never looks inside; a caller wraps whatever its names are
// and unwraps them with `as`.

#include <memory>
#include <typeinfo>
#include <utility>

namespace platform::compiler {

class Name {
public:
  Name() = default;
  template <class T> explicit Name(T value) : holder_(std::make_shared<const Holder<T>>(std::move(value))) {}

  bool empty() const noexcept { return holder_ == nullptr; }
  // The wrapped value when it is a T, else null.
  template <class T> const T* as() const noexcept {
    if (!holder_ || holder_->type() != typeid(T)) return nullptr;
    return &static_cast<const Holder<T>&>(*holder_).value;
  }

private:
  struct HolderBase {
    virtual ~HolderBase() = default;
    virtual const std::type_info& type() const noexcept = 0;
  };
  template <class T> struct Holder final : HolderBase {
    explicit Holder(T v) : value(std::move(v)) {}
    const std::type_info& type() const noexcept override { return typeid(T); }
    T value;
  };
  std::shared_ptr<const HolderBase> holder_;
};

} // namespace platform::compiler
