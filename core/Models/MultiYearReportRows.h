#pragma once

#include "Models/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <map>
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

// Spending per top-level category per calendar year, and the change between the two latest years
// with spending.

struct CategoryInflationRow {
    // A top-level category's name, or "Uncategorized".
    QString categoryName{};
    // Only the years in which the category has spending.
    std::map<std::int64_t, MoneyAmount> amountsByYear{};
    MoneyAmount previousYearAmount{};
    MoneyAmount latestYearAmount{};
    MoneyAmount yoyDelta{};
    // None without spending in the previous year.
    std::optional<double> yoyPercentChange{};
    MoneyAmount totalAcrossYears{};

    [[nodiscard]] const QString& id() const { return categoryName; }
    bool operator==(const CategoryInflationRow&) const = default;
};

struct CategoryInflationSummary {
    // Every year with spending, ascending.
    std::vector<std::int64_t> years{};
    std::optional<std::int64_t> previousYear{};
    std::optional<std::int64_t> latestYear{};
    std::vector<CategoryInflationRow> rows{};
    std::map<std::int64_t, MoneyAmount> totalByYear{};
    std::optional<double> overallYoYPercentChange{};

    bool operator==(const CategoryInflationSummary&) const = default;
};

} // namespace ledra
