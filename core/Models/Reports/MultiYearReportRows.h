#pragma once

#include "Models/Expenses/ExpenseLineItem.h"
#include "Models/Expenses/ExpenseReportStatus.h"
#include "Models/Loans/PropertyCostRecord.h"
#include "Models/Reports/LedgerReportRows.h"
#include "Models/Tax/TaxHubModels.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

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
    // Only the years in which the category has spending; whole years.
    std::map<std::int64_t, MoneyAmount> amountsByYear{};
    // The spending compared: each year's whole, or while the latest year is in progress the
    // spans of CategoryInflationSummary::comparedThrough.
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
    // Whole years.
    std::map<std::int64_t, MoneyAmount> totalByYear{};
    // Between the compared spans, like the rows' changes.
    std::optional<double> overallYoYPercentChange{};
    // The spending of all categories over the compared spans (the rows' previousYearAmount and
    // latestYearAmount summed): while whole years compare, the two years' totals.
    MoneyAmount previousComparedTotal{};
    MoneyAmount latestComparedTotal{};
    // While the latest year is the one in progress (the day the report is run falls in it, before
    // its last day) and there is a previous year: that day. The year-over-year figures then
    // compare 1 January to that day with the same days of the previous year
    // (previousComparedThrough); otherwise whole years.
    std::optional<LocalDate> comparedThrough{};

    // The last day of the previous year's compared span: the same day and month, or the month's
    // last day when that year lacks it (28 February for a 29th); none while whole years compare.
    [[nodiscard]] std::optional<LocalDate> previousComparedThrough() const;

    bool operator==(const CategoryInflationSummary&) const = default;
};

// The reimbursable-expense audit: per calendar year how much was reimbursed, is pending or sits
// in a draft or in no report, and the lines still not reimbursed.

struct ReimbursableYearRow {
    std::int64_t year = 0;
    MoneyAmount totalReimbursable{};
    MoneyAmount reimbursedAmount{};
    MoneyAmount submittedPendingAmount{};
    MoneyAmount unassignedOrDraftAmount{};
    std::int64_t itemCount = 0;
    std::int64_t missingReceiptCount = 0;

    [[nodiscard]] std::int64_t id() const { return year; }
    // Pending plus unassigned or draft; throws std::overflow_error beyond the range of money.
    [[nodiscard]] MoneyAmount unreimbursedTotal() const { return submittedPendingAmount + unassignedOrDraftAmount; }
    bool operator==(const ReimbursableYearRow&) const = default;
};

struct ReimbursableUnreimbursedItem {
    ExpenseLineItem item{};
    // None for a line on no report.
    std::optional<QString> reportTitle{};
    std::optional<ExpenseReportStatus> reportStatus{};
    // Whole days from the line's date to the audit's day; never negative.
    std::int64_t daysOutstanding = 0;
    // On no report or a draft for 30 days or more, or on a submitted report for 60 or more.
    bool isPotentiallyForgotten = false;

    [[nodiscard]] const QString& id() const { return item.id; }
    bool operator==(const ReimbursableUnreimbursedItem&) const = default;
};

struct ReimbursableAuditSummary {
    // Newest year first.
    std::vector<ReimbursableYearRow> yearlyRows{};
    // Flagged lines first, then by days outstanding, longest first.
    std::vector<ReimbursableUnreimbursedItem> unreimbursedItems{};
    MoneyAmount grandTotalReimbursable{};
    MoneyAmount grandTotalReimbursed{};
    MoneyAmount grandTotalUnreimbursed{};
    MoneyAmount forgottenUnassignedTotal{};
    std::int64_t forgottenCount = 0;

    bool operator==(const ReimbursableAuditSummary&) const = default;
};

// What a household hands to whoever prepares its return for one tax year.
struct TaxPrepPacketSummary {
    std::int64_t taxYear = 0;
    // None when the tax hub has no figures for the year.
    std::optional<TaxYearComputedSummary> taxHubSummary{};
    // 1 January to 31 December of the year, with the year's realised gains.
    TaxReportSummary ledgerTaxSummary{};
    std::vector<PropertyCostRecord> propertyCostRecords{};
    MoneyAmount reimbursableTotalForYear{};
    MoneyAmount unreimbursedTotalForYear{};
    // Newest first.
    std::vector<std::int64_t> availableYears{};

    bool operator==(const TaxPrepPacketSummary&) const = default;
};

} // namespace ledra
