#pragma once

#include "Models/Equity/StockGrant.h"
#include "Models/Equity/VestingTranche.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// One grant valued as of a date, as the equity compensation engine fills it; not stored. Money
// totals are rounded to cents (half away from zero); percentages are unrounded doubles.
struct StockGrantSummary {
    StockGrant grant{};
    std::vector<VestingTranche> tranches{}; // vest date, then number
    std::optional<QString> destinationAccountName{};
    MoneyAmount currentSharePrice{};
    std::optional<LocalDate> currentPriceDate{};
    // "What-If Price", "Manual 409A / Est.", "Set 409A Price", "Live Quote", "Manual Price" or
    // "Tap Update Quotes".
    QString priceSourceLabel{};
    bool isUsingWhatIfPrice = false;
    MoneyAmount effectiveValuePerShare{}; // less the strike price for options, never below zero
    ShareQuantity vestedShares{};
    ShareQuantity unvestedShares{};
    ShareQuantity forfeitedShares{};
    MoneyAmount vestedGrossValue{};
    MoneyAmount unvestedGrossValue{};
    MoneyAmount estimatedUnvestedTax{};
    MoneyAmount estimatedUnvestedAfterTaxValue{};
    std::optional<VestingTranche> nextVestingTranche{};
    std::int64_t pastDueUnrecordedCount = 0;
    double vestingProgressPct = 0;

    [[nodiscard]] const QString& id() const { return grant.id; }

    bool operator==(const StockGrantSummary&) const = default;
};

void PrintTo(const StockGrantSummary& summary, std::ostream* out);

} // namespace ledra
