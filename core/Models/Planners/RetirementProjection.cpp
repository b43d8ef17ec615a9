/*
 * Prints the yearly points and the summary of the simple retirement projection as named fields.
 */
#include "Models/Planners/RetirementProjection.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const RetirementProjectionPoint& p, std::ostream* out) {
    RecordPrinter(out, "RetirementProjectionPoint")
        .field("age", p.age)
        .field("year", p.year)
        .field("nominalBalance", p.nominalBalance)
        .field("realBalance", p.realBalance)
        .field("isRetired", p.isRetired);
}

// The summary gives only the number of its points, which keeps a long projection short; to see the
// balances of a given year, print that point by itself.
void PrintTo(const RetirementProjectionSummary& s, std::ostream* out) {
    RecordPrinter(out, "RetirementProjectionSummary")
        .field("nestEggAtRetirementNominal", s.nestEggAtRetirementNominal)
        .field("nestEggAtRetirementReal", s.nestEggAtRetirementReal)
        .field("endingBalanceReal", s.endingBalanceReal)
        .field("fundsLastThroughAge", s.fundsLastThroughAge)
        .field("isOnTrack", s.isOnTrack)
        .field("pointCount", static_cast<std::int64_t>(s.points.size()));
}

} // namespace ledra
