#include "platform/stream/type_rep.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/stream/structural_codecs.h"
#include "platform/stream/text_codecs.h"
#include "platform/stream/write_depth.h"

namespace platform::stream {

namespace {

using Arguments = ListCodec<TypeRep, Codec<TypeRep>>;

bool sameNames(const TypeRep& a, const TypeRep& b) {
  return a.package == b.package && a.module == b.module && a.name == b.name && a.arguments.size() == b.arguments.size();
}

} // namespace

// Node by node, from a list of the copies whose arguments are still to be made.
TypeRep::TypeRep(const TypeRep& other) : package(other.package), module(other.module), name(other.name) {
  std::vector<std::pair<const TypeRep*, TypeRep*>> pending{{&other, this}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    // Reserved first, so that the copies stay where they are while their own arguments are made.
    to->arguments.reserve(from->arguments.size());
    for (const TypeRep& a : from->arguments) {
      TypeRep& copy = to->arguments.emplace_back(a.package, a.module, a.name);
      pending.emplace_back(&a, &copy);
    }
  }
}

TypeRep& TypeRep::operator=(const TypeRep& other) {
  if (this != &other) *this = TypeRep(other);
  return *this;
}

// The arguments' subtrees are moved onto one list and destroyed a node at a time, each node once
// its own arguments are on the list.
void TypeRep::destroyArguments(std::vector<TypeRep>& arguments) noexcept {
  std::vector<TypeRep> pending = std::move(arguments);
  while (!pending.empty()) {
    std::vector<TypeRep> children = std::move(pending.back().arguments);
    pending.pop_back();
    if (children.empty()) continue;
    if (pending.empty()) {
      pending = std::move(children);
      continue;
    }
    const std::size_t needed = pending.size() + children.size();
    if (needed > pending.capacity()) {
      try {
        pending.reserve(std::max(needed, 2 * pending.capacity()));
      } catch (const std::bad_alloc&) {
        continue; // no room on the list: `children` are destroyed here, one level deeper
      }
    }
    for (TypeRep& child : children) pending.push_back(std::move(child));
  }
}

bool operator==(const TypeRep& a, const TypeRep& b) {
  if (!sameNames(a, b)) return false;
  std::vector<std::pair<const TypeRep*, const TypeRep*>> pending{{&a, &b}};
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    for (std::size_t i = 0; i < x->arguments.size(); ++i) {
      if (!sameNames(x->arguments[i], y->arguments[i])) return false;
      pending.emplace_back(&x->arguments[i], &y->arguments[i]);
    }
  }
  return true;
}

namespace {
void checkNames(const TypeRep& rep) {
  Codec<std::string>::checkWritable(rep.package);
  Codec<std::string>::checkWritable(rep.module);
  Codec<std::string>::checkWritable(rep.name);
}
} // namespace

// In the writer's order: a node's level, its names, then its arguments in order.
void Codec<TypeRep>::checkWritable(const TypeRep& rep, int depth) {
  if (rep.arguments.empty()) {
    if (depth >= Reader::maxDepth) refuseTooDeepToWrite();
    checkNames(rep);
    return;
  }
  // Levels below the values being written around `rep`, `rep` itself at level 1.
  const int room = Reader::maxDepth - depth;
  std::vector<std::pair<const TypeRep*, int>> pending{{&rep, 1}};
  while (!pending.empty()) {
    const auto [node, level] = pending.back();
    pending.pop_back();
    if (level > room) refuseTooDeepToWrite();
    checkNames(*node);
    for (auto a = node->arguments.rbegin(); a != node->arguments.rend(); ++a) pending.emplace_back(&*a, level + 1);
  }
}

namespace {

// The names, out of line: their locals stay off the frames of the recursion through arguments.
[[gnu::noinline]] void writeNames(BufferWriter& w, const TypeRep& rep) {
  Codec<std::string>::write(w, rep.package);
  Codec<std::string>::write(w, rep.module);
  Codec<std::string>::write(w, rep.name);
}

[[gnu::noinline]] void readNames(Reader& r, TypeRep& rep) {
  rep.package = Codec<std::string>::read(r);
  rep.module = Codec<std::string>::read(r);
  rep.name = Codec<std::string>::read(r);
}

// One level: the names, then the arguments, each a level below.
void writeLevel(BufferWriter& w, const TypeRep& rep) {
  writeNames(w, rep);
  Arguments::write(w, rep.arguments);
}

} // namespace

void Codec<TypeRep>::write(BufferWriter& w, const TypeRep& rep) { writeNested(w.depth(), &writeLevel, w, rep); }

namespace {

// The list form of the arguments, each read in place: no representation is held on the frames
// of the recursion but the one being read.
void readInto(Reader& r, TypeRep& rep) {
  Reader::DepthGuard guard(r);
  readNames(r, rep);
  const std::uint64_t count = readCount(r);
  readElementsInto<minEncodedSize<Codec<TypeRep>>()>(r, count, rep.arguments,
                                                     [&] { readInto(r, appendElement(rep.arguments)); });
}

} // namespace

TypeRep Codec<TypeRep>::read(Reader& r) {
  TypeRep rep;
  readInto(r, rep);
  return rep;
}

// Iteratively, from a list of what is still to print: a representation, as the whole value or as
// an argument (" (" before it), or the closing parenthesis of an argument (nullptr).
std::ostream& operator<<(std::ostream& out, const TypeRep& rep) {
  std::vector<std::pair<const TypeRep*, bool>> pending{{&rep, false}};
  while (!pending.empty()) {
    const auto [next, isArgument] = pending.back();
    pending.pop_back();
    if (next == nullptr) {
      out << ')';
      continue;
    }
    if (isArgument) out << " (";
    out << next->package << ':' << next->module << '.' << next->name;
    for (auto a = next->arguments.rbegin(); a != next->arguments.rend(); ++a) {
      pending.emplace_back(nullptr, false);
      pending.emplace_back(&*a, true);
    }
  }
  return out;
}

} // namespace platform::stream
