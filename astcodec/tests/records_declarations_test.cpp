// The records of declarations and what they hold, over generated values.
#include "astcodec/tests/record_checks.h"

namespace {

using namespace astcodec;
using namespace astcodec::testing;

// Each record's generator is seeded from its own name, so its samples do not depend on which
// records ran before it.
TEST(DeclarationRecords, RoundTripUnderEveryChunking) { everyRecordRoundTrips<DeclarationTypes>(); }

TEST(DeclarationRecords, ListsAreTheCountThenEachElement) { everyRecordKeepsTheListForm<DeclarationTypes>(); }

TEST(DeclarationRecords, SumsRejectTagsFromTheirConstructorCount) {
  everySumRejectsTagsFromItsConstructorCount<DeclarationTypes>();
}

TEST(DeclarationRecords, TruncationAtEveryOffsetFailsNoFurtherThanTheCut) {
  // Both records share this generator, so the samples for binaryInfo depend on what binaryDec
  // drew.
  RandomValueGenerator values = generator(99);
  for (int i = 0; i < 3; ++i) {
    truncationFails(binaryDec, values);
    truncationFails(binaryInfo, values);
  }
}

} // namespace
