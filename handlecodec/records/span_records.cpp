/*
 * Writes and reads source spans as a tag byte followed by the parts that the tag calls for. Both
 * getUnhelpfulSpanReason and getSrcSpan decode reasons through reasonOfTag, and file names and
 * reason strings go through the handle's FastString hooks, so those must be set before use.
 */
#include "handlecodec/records/span_records.h"

#include "handlecodec/records/interned_records.h"
#include "handlecodec/records/machine_records.h"

#include <ostream>

namespace handlecodec {

using namespace platform::compiler;

namespace detail {

namespace {
// The reason numbered `tag`, reading the string of UnhelpfulOther (any tag from 4 up).
UnhelpfulSpanReason reasonOfTag(BinHandle& h, Byte tag) {
  switch (tag) {
  case 0: return UnhelpfulNoLocationInfo{};
  case 1: return UnhelpfulWiredIn{};
  case 2: return UnhelpfulInteractive{};
  case 3: return UnhelpfulGenerated{};
  default: return UnhelpfulOther{getFastStringHook(h)};
  }
}
} // namespace

void putUnhelpfulSpanReason(BinHandle& h, const UnhelpfulSpanReason& reason) {
  // The tag is the variant's index, so the order of its alternatives must match the cases in
  // reasonOfTag.
  putByte(h, static_cast<Byte>(reason.index()));
  if (const auto* other = std::get_if<UnhelpfulOther>(&reason)) putFastStringHook(h, other->reason);
}

UnhelpfulSpanReason getUnhelpfulSpanReason(BinHandle& h) { return reasonOfTag(h, getByte(h)); }

void putRealSrcSpan(BinHandle& h, const RealSrcSpan& span) {
  putFastStringHook(h, span.file);
  binaryInt.put_(h, span.startLine);
  binaryInt.put_(h, span.startCol);
  binaryInt.put_(h, span.endLine);
  binaryInt.put_(h, span.endCol);
}

RealSrcSpan getRealSrcSpan(BinHandle& h) {
  // One statement per field keeps the reads in the order putRealSrcSpan writes them.
  RealSrcSpan span;
  span.file = getFastStringHook(h);
  span.startLine = binaryInt.get(h);
  span.startCol = binaryInt.get(h);
  span.endLine = binaryInt.get(h);
  span.endCol = binaryInt.get(h);
  return span;
}

void putSrcSpan(BinHandle& h, const SrcSpan& span) {
  if (const auto* real = std::get_if<RealSpan>(&span)) {
    putByte(h, 0);
    putRealSrcSpan(h, real->span);
  } else {
    putByte(h, 1);
    putUnhelpfulSpanReason(h, std::get<UnhelpfulSpan>(span).reason);
  }
}

SrcSpan getSrcSpan(BinHandle& h) {
  // The second member is left empty because putSrcSpan writes only the span.
  if (getByte(h) == 0) return RealSpan{getRealSrcSpan(h), {}};
  // The inner getByte runs before reasonOfTag can read a string: bytes 1, 2 give
  // UnhelpfulInteractive, while 1, 4 go on to the string hook.
  return UnhelpfulSpan{reasonOfTag(h, getByte(h))};
}

} // namespace detail

std::ostream& operator<<(std::ostream& out, const BinSpan& x) { return out << x.unBinSpan; }
std::ostream& operator<<(std::ostream& out, const BinSrcSpan& x) { return out << x.unBinSrcSpan; }

} // namespace handlecodec
