/*
 * Describes each report type through one table of stored name, title, symbol name and advanced
 * flag. The accessors and the printer look up a row by enum value, while the parser searches the
 * same rows by text, so a name written by caseName is the one the parser accepts.
 */
#include "Models/Reports/ReportType.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct ReportTypeCase {
    ReportType value;
    const char* caseName;
    const char* displayName;
    const char* systemImage;
    bool advanced;
};

// A new report type needs a row here as well as an entry in allReportTypes. Saved reports hold the
// case name, so renaming one stops stored rows from parsing; titles and symbols are not stored
// there.
constexpr ReportTypeCase kCases[] = {
    {ReportType::spendingByCategory, "spendingByCategory", "Spending by Category", "chart.pie.fill", false},
    {ReportType::spendingByPayee, "spendingByPayee", "Spending by Payee", "building.2.fill", false},
    {ReportType::incomeVsSpending, "incomeVsSpending", "Income vs. Spending", "chart.bar.fill", false},
    {ReportType::netWorthOverTime, "netWorthOverTime", "Net Worth Over Time", "chart.line.uptrend.xyaxis", false},
    {ReportType::taxSummary, "taxSummary", "Taxes & Schedule D", "doc.text.magnifyingglass", false},
    {ReportType::incomeToTaxTrend, "incomeToTaxTrend", "Income-to-Tax Ratio", "percent", true},
    {ReportType::reimbursableAudit, "reimbursableAudit", "Reimbursable Audit", "briefcase.fill", true},
    {ReportType::categoryInflation, "categoryInflation", "Category Inflation (YoY)", "arrow.up.right.square.fill",
     true},
    {ReportType::taxPrepPacket, "taxPrepPacket", "Annual Tax Prep Packet", "folder.badge.person.crop", true},
};

} // namespace

QString caseName(ReportType type) { return QString::fromLatin1(rowOf(kCases, type).caseName); }

std::optional<ReportType> parseReportType(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(ReportType type) { return QString::fromLatin1(rowOf(kCases, type).displayName); }

QString systemImage(ReportType type) { return QString::fromLatin1(rowOf(kCases, type).systemImage); }

// The flag is set row by row and does not depend on the order of the enumeration.
bool isAdvancedMultiYear(ReportType type) { return rowOf(kCases, type).advanced; }

void PrintTo(ReportType type, std::ostream* out) { *out << rowOf(kCases, type).caseName; }

} // namespace ledra
