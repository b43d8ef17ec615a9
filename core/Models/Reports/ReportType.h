#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The nine reports of the reports center, stored (in saved reports) as the case name.
enum class ReportType {
    spendingByCategory,
    spendingByPayee,
    incomeVsSpending,
    netWorthOverTime,
    taxSummary,
    incomeToTaxTrend,
    reimbursableAudit,
    categoryInflation,
    taxPrepPacket
};

[[nodiscard]] constexpr std::array<ReportType, 9> allReportTypes() {
    return {ReportType::spendingByCategory, ReportType::spendingByPayee,   ReportType::incomeVsSpending,
            ReportType::netWorthOverTime,   ReportType::taxSummary,        ReportType::incomeToTaxTrend,
            ReportType::reimbursableAudit,  ReportType::categoryInflation, ReportType::taxPrepPacket};
}

[[nodiscard]] QString caseName(ReportType type);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<ReportType> parseReportType(QStringView text);
// "Spending by Category", ..., "Annual Tax Prep Packet".
[[nodiscard]] QString displayName(ReportType type);
// The symbol name of the report ("chart.pie.fill", ...).
[[nodiscard]] QString systemImage(ReportType type);
// True for the multi-year and audit reports, the last four.
[[nodiscard]] bool isAdvancedMultiYear(ReportType type);

void PrintTo(ReportType type, std::ostream* out);

} // namespace ledra
