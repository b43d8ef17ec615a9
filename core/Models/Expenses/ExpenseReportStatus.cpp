/*
 * Maps each expense report status to its stored name, its label and its symbol image, and a stored
 * name back to the status. One constant table feeds all of these, so a new status needs its row
 * here.
 */
#include "Models/Expenses/ExpenseReportStatus.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct StatusCase {
    ExpenseReportStatus value;
    const char* caseName;
    const char* displayName;
    const char* systemImage;
};

// Entries are positional and the three texts share a type, so the compiler does not notice two in
// the wrong order.
constexpr StatusCase kCases[] = {
    {ExpenseReportStatus::draft, "draft", "Draft", "doc.badge.ellipsis"},
    {ExpenseReportStatus::submitted, "submitted", "Submitted", "paperplane.fill"},
    {ExpenseReportStatus::partiallyReimbursed, "partiallyReimbursed", "Partially Reimbursed", "circle.lefthalf.filled"},
    {ExpenseReportStatus::reimbursed, "reimbursed", "Reimbursed", "checkmark.seal.fill"},
};

} // namespace

QString caseName(ExpenseReportStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).caseName);
}

// "submitted" gives the submitted status; the label "Submitted" gives no value.
std::optional<ExpenseReportStatus> parseExpenseReportStatus(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(ExpenseReportStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).displayName);
}

QString systemImage(ExpenseReportStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).systemImage);
}

void PrintTo(ExpenseReportStatus status, std::ostream* out) {
    *out << rowOf(kCases, status).caseName;
}

} // namespace ledra
