/*
 * Converts an expense report status to its case name and label, and a case name back to the
 * status, all through one table.
 */
#include "Models/ExpenseReportStatus.h"

#include "Models/EnumCases.h"

namespace ledra {

namespace {

struct StatusCase {
    ExpenseReportStatus value;
    const char* caseName;
    const char* displayName;
};

// The entries are positional. Both texts have the same type, so swapping them compiles and puts
// the label where the stored name belongs.
constexpr StatusCase kCases[] = {
    {ExpenseReportStatus::draft, "draft", "Draft"},
    {ExpenseReportStatus::submitted, "submitted", "Submitted"},
    {ExpenseReportStatus::partiallyReimbursed, "partiallyReimbursed", "Partially Reimbursed"},
    {ExpenseReportStatus::reimbursed, "reimbursed", "Reimbursed"},
};

} // namespace

QString caseName(ExpenseReportStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).caseName);
}

std::optional<ExpenseReportStatus> parseExpenseReportStatus(QStringView text) {
    return parseCaseName(kCases, text);
}

// Labels must stay within ASCII here: a UTF-8 "é" read as Latin-1 would become two characters.
QString displayName(ExpenseReportStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).displayName);
}

void PrintTo(ExpenseReportStatus status, std::ostream* out) {
    *out << rowOf(kCases, status).caseName;
}

} // namespace ledra
