#pragma once

#include "Models/Investments/AssetAllocationSlice.h"
#include "Models/Investments/HoldingPosition.h"
#include "Models/Investments/OpenTaxLot.h"
#include "Models/Investments/RealizedGainEvent.h"
#include "Models/Investments/WatchlistEntry.h"
#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// The evaluated portfolio of one account or of every open investment account as of one day; built
// in one piece by the portfolio engine, not stored. Percentages are unrounded doubles.
struct PortfolioSnapshot {
    std::vector<HoldingPosition> holdings{};        // market value descending
    std::vector<OpenTaxLot> openLots{};             // acquisition date ascending
    std::vector<RealizedGainEvent> realizedGains{}; // sale date descending
    std::vector<AssetAllocationSlice> allocation{}; // market value descending
    std::vector<WatchlistEntry> watchlist{};        // by symbol
    // What the open holdings are worth on the day, without the accounts' cash.
    MoneyAmount totalMarketValue{};
    MoneyAmount totalCashBalance{};
    MoneyAmount totalPortfolioValue{};
    MoneyAmount totalCostBasis{};
    MoneyAmount totalUnrealizedGain{};
    double totalUnrealizedGainPercent = 0;
    // Sums of the events' adjusted capital gains by term.
    MoneyAmount shortTermRealizedGain{};
    MoneyAmount longTermRealizedGain{};
    MoneyAmount totalIncome{};
    std::optional<double> totalReturnPercent{};
    std::optional<double> annualizedReturnXIRR{};
    std::int64_t historySpanDays = 0;
    MoneyAmount totalESPPDiscountSavings{};
    MoneyAmount totalESPPOrdinaryIncomeRealized{};
    MoneyAmount totalESPPBasisAdjustment{};

    bool operator==(const PortfolioSnapshot&) const = default;
};

void PrintTo(const PortfolioSnapshot& snapshot, std::ostream* out);

} // namespace ledra
