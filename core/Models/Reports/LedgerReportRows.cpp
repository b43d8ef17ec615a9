/*
 * Derives ids, labels and totals from the rows' own fields; both tax totals share one summing
 * loop, each over its own list of lines.
 */
#include "Models/Reports/LedgerReportRows.h"

#include <QDate>

namespace ledra {

namespace {

MoneyAmount totalOf(const std::vector<TaxLineSummaryRow>& lines) {
    MoneyAmount total;
    for (const TaxLineSummaryRow& line : lines)
        total += line.totalAmount;
    return total;
}

} // namespace

QString MonthlyCashFlowRow::id() const {
    // Zero padding keeps the widths fixed, so year 2024 and month 3 make 2024-03.
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

QString MonthlyCashFlowRow::shortLabel(const QLocale& locale) const {
    // The day 1 only completes the date; the pattern prints just month and year.
    return locale.toString(QDate(static_cast<int>(year), static_cast<int>(month), 1), QStringLiteral("MMM yyyy"));
}

QString TaxLineSummaryRow::id() const { return caseName(kind) + u'_' + taxLineItem; }

MoneyAmount TaxReportSummary::totalTaxableIncome() const { return totalOf(incomeLines); }

MoneyAmount TaxReportSummary::totalTaxDeductions() const { return totalOf(deductionLines); }

} // namespace ledra
