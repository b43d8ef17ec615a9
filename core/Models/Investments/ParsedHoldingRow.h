#pragma once

#include "Models/Investments/AssetClass.h"
#include "Models/Investments/SecurityType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// One position read from a brokerage positions file or statement text, for the holdings import
// to review and write. Parsed rows always hold a positive share count.
struct ParsedHoldingRow {
    QString id{};
    QString symbol{}; // upper case, as found
    QString name{};   // the symbol when the source gives none
    SecurityType securityType = SecurityType::stock;
    AssetClass assetClass = AssetClass::usEquity;
    ShareQuantity shares{};
    std::optional<MoneyAmount> marketPrice{};
    std::optional<MoneyAmount> marketValue{};
    std::optional<MoneyAmount> costBasisTotal{};
    std::optional<LocalDate> acquiredDate{}; // a CSV row's trade or settlement date

    // The cost per share an opening lot takes: the total cost per share, else the market price,
    // else the market value per share, else zero (the market price, or zero, without shares).
    [[nodiscard]] MoneyAmount effectiveCostPerShare() const;
    // The cost total when positive, else the market value, else the shares at the market price.
    [[nodiscard]] MoneyAmount effectiveTotalCostBasis() const;

    bool operator==(const ParsedHoldingRow&) const = default;
};

void PrintTo(const ParsedHoldingRow& row, std::ostream* out);

} // namespace ledra
