#pragma once

#include "Models/MoneyAmount.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {

// The income-to-tax trend across the tax years the tax hub has computed.

struct IncomeToTaxYearRow {
    std::int64_t taxYear = 0;
    MoneyAmount grossIncome{};
    MoneyAmount totalFederalTax{};
    MoneyAmount stateTax{};
    MoneyAmount ficaTax{};
    MoneyAmount totalCombinedTax{};
    MoneyAmount retirementContributions{};
    double federalEffectiveRatePct = 0;
    double incomeToTaxRatioPct = 0;
    double marginalRatePct = 0;
    // Tax forms on file for the year.
    std::int64_t formCount = 0;

    [[nodiscard]] std::int64_t id() const { return taxYear; }
    bool operator==(const IncomeToTaxYearRow&) const = default;
};

struct IncomeToTaxReportSummary {
    // Oldest year first.
    std::vector<IncomeToTaxYearRow> rows{};
    MoneyAmount totalGrossIncome{};
    MoneyAmount totalCombinedTax{};
    MoneyAmount totalRetirementContributions{};
    // Ratios of the summed amounts to the summed income, not means of the yearly rates.
    double averageIncomeToTaxRatioPct = 0;
    double averageFederalEffectiveRatePct = 0;
    // The latest row's ratio minus the first's, in percentage points; none with fewer than two rows.
    std::optional<double> ratioDeltaFirstToLatestPct{};

    bool operator==(const IncomeToTaxReportSummary&) const = default;
};

} // namespace ledra
