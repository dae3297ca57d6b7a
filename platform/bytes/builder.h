#pragma once
// A Builder is a value that, run on a writer, appends bytes. Builders compose with `+` and can be
// run any number of times, giving the same bytes each time.

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/bytes/buffer_writer.h"

namespace platform::bytes {

class Builder {
public:
  using Step = std::function<void(BufferWriter&)>;

  Builder() = default;
  explicit Builder(Step step) { steps_.push_back(std::make_shared<const Step>(std::move(step))); }

  void run(BufferWriter& writer) const {
    for (const auto& step : steps_) (*step)(writer);
  }
  bool empty() const noexcept { return steps_.empty(); }

  Builder& operator+=(const Builder& next) {
    if (&next == this) {
      // Appending to itself: the steps are read by index, after the room for them is made, as a
      // range insert would read them from storage its own growth has moved away.
      const std::size_t n = steps_.size();
      steps_.reserve(2 * n);
      for (std::size_t i = 0; i < n; ++i) steps_.push_back(steps_[i]);
    } else {
      steps_.insert(steps_.end(), next.steps_.begin(), next.steps_.end());
    }
    return *this;
  }
  // Takes `first` by value and returns it moved, so that a chain `a = std::move(a) + s` grows one
  // list of steps rather than copying it at each step.
  friend Builder operator+(Builder first, const Builder& second) {
    first += second;
    return first;
  }

private:
  std::vector<std::shared_ptr<const Step>> steps_;
};

// One value through a fixed-size primitive.
template <class Prim> Builder primFixed(const Prim& prim, typename Prim::value_type value) {
  return Builder([prim, value](BufferWriter& w) { w.write(prim, value); });
}

// Writes each value through a fixed-size primitive, filling each buffer with one space test. A
// primitive may store a whole run at once: `static void writeRun(const T*, std::size_t, Byte*)`,
// with the bytes its write operation stores for each value in turn. A primitive of no bytes has no
// runs to fill: such a primitive is refused at compile time.
// clang-format off
template <class Prim>
  requires(Prim::width > 0)
void writePrimitives(BufferWriter& w, const Prim&, std::span<const typename Prim::value_type> values) {
  // clang-format on
  constexpr std::size_t width = Prim::width;
  while (!values.empty()) {
    w.ensure(width);
    const std::size_t fit = std::min(values.size(), static_cast<std::size_t>(w.range().free()) / width);
    Byte* out = w.position();
    if constexpr (requires { Prim::writeRun(values.data(), fit, out); }) {
      Prim::writeRun(values.data(), fit, out);
    } else {
      for (std::size_t i = 0; i < fit; ++i) Prim::write(values[i], out + i * width);
    }
    w.advance(fit * width);
    values = values.subspan(fit);
  }
}

// A list of values through a fixed-size primitive; the builder owns a copy of the values.
// clang-format off
template <class Prim>
  requires(Prim::width > 0)
Builder primMapVector(const Prim& prim, std::vector<typename Prim::value_type> values) {
  // clang-format on
  auto shared = std::make_shared<const std::vector<typename Prim::value_type>>(std::move(values));
  return Builder([prim, shared](BufferWriter& w) {
    writePrimitives(w, prim, std::span<const typename Prim::value_type>(*shared));
  });
}

inline Builder byteStringBuilder(ByteString bytes) {
  return Builder([bytes = std::move(bytes)](BufferWriter& w) { w.writeBytes(bytes.span()); });
}

} // namespace platform::bytes
