/*
 * Prints the forecast types as named fields, in the PrintTo form GoogleTest looks up. Nested lists
 * appear only as counts, which keeps a long forecast short.
 */
#include "Models/Bills/CashFlowForecast.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

// seriesId is not printed, though operator== compares it, so two unequal events can print alike.
void PrintTo(const CashFlowEvent& e, std::ostream* out) {
    RecordPrinter(out, "CashFlowEvent")
        .field("id", e.id)
        .field("date", e.date)
        .field("title", e.title)
        .field("accountName", e.accountName)
        .field("amount", e.amount)
        .field("runningBalanceAfter", e.runningBalanceAfter)
        .field("isEstimatedInterest", e.isEstimatedInterest);
}

void PrintTo(const CashFlowPoint& p, std::ostream* out) {
    RecordPrinter(out, "CashFlowPoint")
        .field("date", p.date)
        .field("projectedBalance", p.projectedBalance)
        .field("dailyDelta", p.dailyDelta)
        .field("eventCount", static_cast<std::int64_t>(p.events.size()));
}

// Neither the points nor the events are written out: forecasts that differ only inside them, with
// equal point counts, print the same text.
void PrintTo(const CashFlowForecast& f, std::ostream* out) {
    RecordPrinter(out, "CashFlowForecast")
        .field("startDate", f.startDate)
        .field("endDate", f.endDate)
        .field("startingBalance", f.startingBalance)
        .field("endingBalance", f.endingBalance)
        .field("lowestBalance", f.lowestBalance)
        .field("lowestBalanceDate", f.lowestBalanceDate)
        .field("warningThreshold", f.warningThreshold)
        .field("totalProjectedInterest", f.totalProjectedInterest)
        .field("pointCount", static_cast<std::int64_t>(f.points.size()));
}

} // namespace ledra
