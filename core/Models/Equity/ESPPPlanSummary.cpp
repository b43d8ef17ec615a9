/*
 * Prints a short form of a plan summary, with the plan given by its id alone and six of the
 * figures, so summaries differing elsewhere can print alike.
 */
#include "Models/Equity/ESPPPlanSummary.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ESPPPlanSummary& s, std::ostream* out) {
    RecordPrinter(out, "ESPPPlanSummary")
        .field("plan", s.plan.id)
        .field("currentMarketPrice", s.currentMarketPrice)
        .field("projectedPurchasePrice", s.projectedPurchasePrice)
        .field("ytdFMVUsed", s.ytdFMVUsed)
        .field("projectedAnnualFMV", s.projectedAnnualFMV)
        .field("isExceedingAnnualCap", s.isExceedingAnnualCap)
        .field("purchaseCount", s.purchaseCount);
}

} // namespace ledra
