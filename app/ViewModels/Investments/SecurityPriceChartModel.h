#pragma once

#include "Models/Investments/HoldingPosition.h"
#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Investments/SecurityPrice.h"
#include "ViewModels/Investments/ChartTimeRange.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillfen {

// What the security price chart shows for one range, without widgets: the window's prices, the
// read-out and its change, the period's low and high, the trades marked on it and the plot's
// bounds. "Today" is given by the caller.
struct SecurityPriceChartModel {
    struct Change {
        ledra::MoneyAmount amount;
        double percent = 0;
    };
    struct Bounds {
        double lower = 0;
        double upper = 1;
    };

    std::vector<ledra::SecurityPrice> allPrices;              // oldest first
    std::vector<ledra::InvestmentTransaction> securityTrades; // newest first
    std::optional<ledra::HoldingPosition> holding;
    ChartTimeRange range = ChartTimeRange::threeMonths;
    ledra::LocalDate today;

    // Sorts the prices oldest first (stable) and keeps the security's trades.
    void setData(std::vector<ledra::SecurityPrice> prices, const std::vector<ledra::InvestmentTransaction>& trades,
                 const QString& securityId);

    // The prices on or after the window's first day; all of them when none falls inside.
    [[nodiscard]] std::vector<ledra::SecurityPrice> filteredPrices() const;
    // The hovered price, else the window's newest.
    [[nodiscard]] std::optional<ledra::SecurityPrice> displayedPrice(std::optional<size_t> hoveredIndex) const;
    [[nodiscard]] std::optional<Change> periodChange(std::optional<size_t> hoveredIndex) const;
    [[nodiscard]] std::optional<ledra::MoneyAmount> periodHigh() const;
    [[nodiscard]] std::optional<ledra::MoneyAmount> periodLow() const;
    // Buys, sells and transfers in from the window's first price on.
    [[nodiscard]] std::vector<ledra::InvestmentTransaction> filteredTrades() const;
    [[nodiscard]] Bounds bounds() const;

    // "+$1.50 (+2.35%)"
    [[nodiscard]] static QString changeText(const Change& change, const QString& currencyCode);
    // The quote service's range text: "1mo", "3mo", "6mo", "1y", "5y".
    [[nodiscard]] static QString downloadRangeText(ChartTimeRange range);
    // "Loaded 1 historical price point for VTI" / "... points for VTI".
    [[nodiscard]] static QString loadedToast(int count, const QString& symbol);
    [[nodiscard]] static QString noFeedToast(const QString& symbol);
};

} // namespace quillfen
