#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// Where an expense report stands with the employer or client who pays it back. Stored as the case
// name; the labels are what the screens and the CSV export show.
enum class ExpenseReportStatus { draft, submitted, partiallyReimbursed, reimbursed };

[[nodiscard]] constexpr std::array<ExpenseReportStatus, 4> allExpenseReportStatuses() {
    return {ExpenseReportStatus::draft, ExpenseReportStatus::submitted, ExpenseReportStatus::partiallyReimbursed,
            ExpenseReportStatus::reimbursed};
}

// "draft", "submitted", "partiallyReimbursed", "reimbursed".
[[nodiscard]] QString caseName(ExpenseReportStatus status);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<ExpenseReportStatus> parseExpenseReportStatus(QStringView text);
// "Draft", "Submitted", "Partially Reimbursed", "Reimbursed".
[[nodiscard]] QString displayName(ExpenseReportStatus status);
// The name of the symbol image shown beside the status.
[[nodiscard]] QString systemImage(ExpenseReportStatus status);

void PrintTo(ExpenseReportStatus status, std::ostream* out);

} // namespace ledra
