#pragma once

#include "Models/Equity/ESPPPlanSummary.h"
#include "Models/Investments/OpenTaxLot.h"
#include "Models/Investments/RealizedGainEvent.h"
#include "Models/Values/MoneyAmount.h"

#include <ostream>
#include <vector>

namespace ledra {

// Every plan's summary with the portfolio's ESPP lots and sales; not stored.
struct ESPPPortfolioSummary {
    std::vector<ESPPPlanSummary> plans{}; // active first, then next purchase date
    std::vector<OpenTaxLot> openESPPLots{};
    std::vector<RealizedGainEvent> realizedESPPSales{};
    MoneyAmount totalLifetimeDiscountSavings{};
    MoneyAmount totalAccumulatedCash{};
    MoneyAmount totalOpenESPPValue{};
    MoneyAmount totalQualifyingLotsValue{};
    MoneyAmount totalDisqualifyingLotsValue{};
    MoneyAmount totalForm8949BasisAdjustment{};
    MoneyAmount totalOrdinaryIncomeRealized{};
    bool hasAnnualCapWarning = false;

    // What the screen shows until the first summary arrives: nothing, all zero.
    [[nodiscard]] static ESPPPortfolioSummary empty() { return {}; }

    bool operator==(const ESPPPortfolioSummary&) const = default;
};

void PrintTo(const ESPPPortfolioSummary& summary, std::ostream* out);

} // namespace ledra
