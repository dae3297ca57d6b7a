#pragma once
// Source spans. Constructors are listed in declaration order; a variant's alternative index is
// the constructor number.

#include "platform/compiler/fast_string.h"
#include "platform/compiler/strict_maybe.h"

#include <cstdint>
#include <ostream>
#include <variant>

namespace platform::compiler {

struct UnhelpfulNoLocationInfo {
  friend bool operator==(UnhelpfulNoLocationInfo, UnhelpfulNoLocationInfo) = default;
};
struct UnhelpfulWiredIn {
  friend bool operator==(UnhelpfulWiredIn, UnhelpfulWiredIn) = default;
};
struct UnhelpfulInteractive {
  friend bool operator==(UnhelpfulInteractive, UnhelpfulInteractive) = default;
};
struct UnhelpfulGenerated {
  friend bool operator==(UnhelpfulGenerated, UnhelpfulGenerated) = default;
};
struct UnhelpfulOther {
  FastString reason;
  friend bool operator==(const UnhelpfulOther&, const UnhelpfulOther&) = default;
};

// Why a span carries no location.
using UnhelpfulSpanReason =
    std::variant<UnhelpfulNoLocationInfo, UnhelpfulWiredIn, UnhelpfulInteractive, UnhelpfulGenerated, UnhelpfulOther>;

// A span of a real source file: file name, then start line, start column, end line, end column.
struct RealSrcSpan {
  FastString file;
  std::int32_t startLine = 0;
  std::int32_t startCol = 0;
  std::int32_t endLine = 0;
  std::int32_t endCol = 0;
  friend bool operator==(const RealSrcSpan&, const RealSrcSpan&) = default;
};

// Offsets into the source buffer, the optional second part of a real span.
struct BufSpan {
  std::int32_t start = 0;
  std::int32_t end = 0;
  friend bool operator==(const BufSpan&, const BufSpan&) = default;
};

// The real-span constructor of SrcSpan.
struct RealSpan {
  RealSrcSpan span;
  StrictMaybe<BufSpan> buffer;
  friend bool operator==(const RealSpan&, const RealSpan&) = default;
};

// The unhelpful-span constructor of SrcSpan.
struct UnhelpfulSpan {
  UnhelpfulSpanReason reason;
  friend bool operator==(const UnhelpfulSpan&, const UnhelpfulSpan&) = default;
};

using SrcSpan = std::variant<RealSpan, UnhelpfulSpan>;

// A value with its span, made by `L` (span first, then value).
template <class T> struct Located {
  SrcSpan span;
  T value;
  friend bool operator==(const Located&, const Located&) = default;
};

template <class T> Located<T> L(SrcSpan span, T value) { return Located<T>{std::move(span), std::move(value)}; }

std::ostream& operator<<(std::ostream& out, const UnhelpfulSpanReason& reason);
std::ostream& operator<<(std::ostream& out, const RealSrcSpan& span);
std::ostream& operator<<(std::ostream& out, const SrcSpan& span);
template <class T> std::ostream& operator<<(std::ostream& out, const Located<T>& located) {
  return out << "L " << located.span << ' ' << located.value;
}

} // namespace platform::compiler
