#pragma once
// A bare walk of a syntax-tree value: it visits every node (each constructor, field, list element
// and boxed value) through the reflection interface, reads the leaves and writes nothing. The
// lower bound of any encoder that has to visit the whole tree. It is compiled once, in
// tree_walk.cpp, as it instantiates its visit for every type of the tree.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/syntax/syntax.h"

namespace bench {

class TreeWalk {
public:
  // Visits every node of the declarations.
  void visitAll(const std::vector<platform::syntax::Dec>& decs);

  std::size_t nodes() const noexcept { return nodes_; }
  // The names too long to be held inline, each of which a reader allocates.
  std::size_t longNames() const noexcept { return longNames_; }
  // A value folded from the leaves, so that reading them cannot be optimised away.
  std::uint64_t leaves() const noexcept { return leaves_; }

private:
  template <class T> void visit(const T& v) {
    using platform::syntax::Product;
    using platform::syntax::Sum;
    ++nodes_;
    // The lambdas capture by [&]: clang reports an explicit [this] unused where a product or tuple
    // has no fields.
    if constexpr (Sum<T>) {
      platform::syntax::visitConstructor<void>(v, [&](const auto& c) { visit(c); });
    } else if constexpr (Product<T>) {
      std::apply([&](const auto&... fields) { (visit(fields), ...); }, v.fields());
    } else if constexpr (requires { v.has_value(); }) { // optional values
      if (v.has_value()) visit(*v);
    } else if constexpr (requires { v.operator->(); }) { // boxes
      visit(*v);
    } else if constexpr (requires { std::tuple_size<T>::value; }) { // pairs and tuples
      std::apply([&](const auto&... parts) { (visit(parts), ...); }, v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      const std::size_t size = std::string_view(v).size();
      leaves_ += size;
      if constexpr (std::is_same_v<T, platform::base::SharedString>) longNames_ += size > T::inlineCapacity;
    } else if constexpr (requires {
                           v.begin();
                           v.end();
                           requires sizeof(*v.begin()) > 1;
                         }) { // lists
      for (const auto& element : v) visit(element);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      leaves_ += static_cast<std::uint64_t>(v);
    } else if constexpr (requires { v.size(); }) { // byte blocks
      leaves_ += v.size();
    }
  }

  std::size_t nodes_ = 0;
  std::size_t longNames_ = 0;
  std::uint64_t leaves_ = 0;
};

} // namespace bench
