#pragma once

#include "Models/Investments/RealizedGainEvent.h"
#include "Models/Ledger/CategoryKind.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {

// The rows of the five ledger reports (ReportService). Amounts are positive magnitudes unless a
// field says otherwise; percentages are floating-point percents of the report's total, not rounded.

struct CategorySpendingRow {
    // None for uncategorised spending.
    std::optional<QString> categoryId{};
    // "Parent : Child", the category's own name, or "Uncategorized".
    QString categoryName{};
    QString parentName{};
    MoneyAmount amount{};
    double percentage = 0;
    std::int64_t transactionCount = 0;

    [[nodiscard]] QString id() const { return categoryId.value_or(QStringLiteral("uncategorized")); }
    bool operator==(const CategorySpendingRow&) const = default;
};

struct PayeeSpendingRow {
    QString payeeName{};
    MoneyAmount amount{};
    double percentage = 0;
    std::int64_t transactionCount = 0;

    [[nodiscard]] const QString& id() const { return payeeName; }
    bool operator==(const PayeeSpendingRow&) const = default;
};

struct MonthlyCashFlowRow {
    std::int64_t year = 0;
    std::int64_t month = 0;
    MoneyAmount income{};
    MoneyAmount expenses{};

    // "2024-03".
    [[nodiscard]] QString id() const;
    // income - expenses; throws std::overflow_error when it leaves the range of money.
    [[nodiscard]] MoneyAmount net() const { return income - expenses; }
    // "Mar 2024": the month in the pattern "MMM yyyy" of the user's locale, never readable as a day.
    [[nodiscard]] QString shortLabel(const QLocale& locale = QLocale()) const;
    bool operator==(const MonthlyCashFlowRow&) const = default;
};

struct NetWorthHistoryRow {
    LocalDate date{};
    MoneyAmount assets{};
    MoneyAmount liabilities{};
    // Signed.
    MoneyAmount netWorth{};

    [[nodiscard]] QString id() const { return date.isoString(); }
    bool operator==(const NetWorthHistoryRow&) const = default;
};

struct TaxLineSummaryRow {
    QString taxLineItem{};
    CategoryKind kind = CategoryKind::expense;
    // The line's net: refunds lower a deduction, so it may be zero or negative.
    MoneyAmount totalAmount{};
    std::int64_t transactionCount = 0;

    // "income_<line>" or "expense_<line>".
    [[nodiscard]] QString id() const;
    bool operator==(const TaxLineSummaryRow&) const = default;
};

struct TaxReportSummary {
    LocalDate startDate{};
    LocalDate endDate{};
    std::vector<TaxLineSummaryRow> incomeLines{};
    std::vector<TaxLineSummaryRow> deductionLines{};
    // Signed.
    MoneyAmount shortTermCapitalGains{};
    MoneyAmount longTermCapitalGains{};
    std::vector<RealizedGainEvent> realizedEvents{};

    // Sums of the lines' totals; throw std::overflow_error when one leaves the range of money.
    [[nodiscard]] MoneyAmount totalTaxableIncome() const;
    [[nodiscard]] MoneyAmount totalTaxDeductions() const;
    bool operator==(const TaxReportSummary&) const = default;
};

} // namespace ledra
