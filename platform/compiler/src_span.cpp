/*
 * Streams spans as text by visiting their variants; the SrcSpan operator hands its parts to the
 * other two, so their formats nest.
 */
#include "platform/compiler/src_span.h"

#include <ostream>

namespace platform::compiler {

namespace {
// Merges the lambdas into one visitor. std::visit needs a call for every alternative, so a new
// alternative that no lambda accepts fails to compile.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;
} // namespace

std::ostream& operator<<(std::ostream& out, const UnhelpfulSpanReason& reason) {
  std::visit(Overloaded{
                 [&](UnhelpfulNoLocationInfo) { out << "<no location info>"; },
                 [&](UnhelpfulWiredIn) { out << "<wired into compiler>"; },
                 [&](UnhelpfulInteractive) { out << "<interactive>"; },
                 [&](UnhelpfulGenerated) { out << "<generated>"; },
                 [&](const UnhelpfulOther& other) { out << other.reason.view(); },
             },
             reason);
  return out;
}

std::ostream& operator<<(std::ostream& out, const RealSrcSpan& span) {
  return out << span.file.view() << ':' << span.startLine << ':' << span.startCol << '-' << span.endLine << ':'
             << span.endCol;
}

std::ostream& operator<<(std::ostream& out, const SrcSpan& span) {
  std::visit(Overloaded{
                 [&](const RealSpan& real) {
                   out << real.span;
                   // The offsets are optional: 3:1 to 3:5 of a.hs with buffer offsets 40 to 44
                   // prints as a.hs:3:1-3:5 @40-44.
                   if (real.buffer) out << " @" << real.buffer->start << '-' << real.buffer->end;
                 },
                 [&](const UnhelpfulSpan& unhelpful) { out << unhelpful.reason; },
             },
             span);
  return out;
}

} // namespace platform::compiler
