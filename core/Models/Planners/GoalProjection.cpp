/*
 * Prints projection points and summaries as named fields. The summary is shortened: its goal
 * appears by id and its points only as a count.
 */
#include "Models/Planners/GoalProjection.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const GoalProjectionPoint& p, std::ostream* out) {
    RecordPrinter(out, "GoalProjectionPoint")
        .field("yearIndex", p.yearIndex)
        .field("date", p.date)
        .field("nominalBalance", p.nominalBalance)
        .field("inflationAdjustedBalance", p.inflationAdjustedBalance);
}

// Two summaries that differ only inside their points, or in goal fields other than the id, compare
// unequal yet print the same text.
void PrintTo(const GoalProjectionSummary& s, std::ostream* out) {
    RecordPrinter(out, "GoalProjectionSummary")
        .field("goal", s.goal.id)
        .field("effectiveCurrentSaved", s.effectiveCurrentSaved)
        .field("projectedNominalAtTarget", s.projectedNominalAtTarget)
        .field("projectedRealAtTarget", s.projectedRealAtTarget)
        .field("surplusOrShortfallReal", s.surplusOrShortfallReal)
        .field("requiredMonthlyContribution", s.requiredMonthlyContribution)
        .field("progressPercent", s.progressPercent)
        .field("pointCount", static_cast<std::int64_t>(s.points.size()));
}

} // namespace ledra
