// The records of expressions, patterns and what they hold, over generated values.
#include "astcodec/tests/record_checks.h"

namespace {

using namespace astcodec;
using namespace astcodec::testing;

TEST(ExpressionRecords, RoundTripUnderEveryChunking) { everyRecordRoundTrips<ExpressionTypes>(); }

TEST(ExpressionRecords, ListsAreTheCountThenEachElement) { everyRecordKeepsTheListForm<ExpressionTypes>(); }

// Only sum and enum types are probed; for other records the check compiles to nothing.
TEST(ExpressionRecords, SumsRejectTagsFromTheirConstructorCount) {
  everySumRejectsTagsFromItsConstructorCount<ExpressionTypes>();
}

TEST(ExpressionRecords, TruncationAtEveryOffsetFailsNoFurtherThanTheCut) {
  RandomValueGenerator values = generator(99);
  // Each round redraws until an encoding has at least 40 bytes, then decodes its prefixes from
  // empty to one byte short.
  for (int i = 0; i < 3; ++i) truncationFails(binaryExp, values);
}

} // namespace
