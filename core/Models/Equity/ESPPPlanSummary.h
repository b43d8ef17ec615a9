/*
 * Carries a plan together with the figures worked out for it, as plain values that nothing here
 * computes or checks against each other.
 */
#pragma once

#include "Models/Equity/ESPPPlan.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <cstdint>
#include <ostream>

namespace ledra {

// One ESPP plan as of a date, as the ESPP service fills it; not stored.
struct ESPPPlanSummary {
    // Held by value, so the summary does not follow later changes to the plan it was made from.
    ESPPPlan plan{};
    MoneyAmount currentMarketPrice{};
    MoneyAmount projectedPurchasePrice{};
    double projectedEffectiveDiscountPct = 0;
    double projectedInstantReturnPct = 0;
    std::int64_t daysUntilPurchase = 0;
    double offeringProgressPct = 0;
    ShareQuantity projectedSharesAtPurchase{};
    MoneyAmount projectedInstantSavings{};
    MoneyAmount ytdFMVUsed{};
    MoneyAmount projectedAnnualFMV{};
    MoneyAmount remainingAnnualFMVHeadroom{};
    double annualCapUsagePct = 0;
    bool isExceedingAnnualCap = false;
    bool isProjectedToExceedAnnualCap = false;
    MoneyAmount lifetimeDiscountSavings{};
    std::int64_t purchaseCount = 0;

    // The reference points into this summary and must not outlive it.
    [[nodiscard]] const QString& id() const { return plan.id; }

    // Compares the double fields exactly, so a tiny rounding difference makes two summaries
    // unequal.
    bool operator==(const ESPPPlanSummary&) const = default;
};

void PrintTo(const ESPPPlanSummary& summary, std::ostream* out);

} // namespace ledra
