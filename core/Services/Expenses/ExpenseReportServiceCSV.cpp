// The CSV file of one expense report, for a spreadsheet or an employer's expense system.
#include "Services/Expenses/ExpenseReportService.h"

#include "ImportExport/Statements/Csv/CSVTextCell.h"

#include <QStringList>

#include <algorithm>

namespace ledra {

namespace {

// Every character that starts a new line in some reader: a field holding one must be quoted, or
// a spreadsheet would split the row there.
bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case 0x000A: // line feed
    case 0x000B: // vertical tab
    case 0x000C: // form feed
    case 0x000D: // carriage return
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

QString receiptText(std::int64_t attachmentCount) {
    if (attachmentCount == 0)
        return QStringLiteral("Missing");
    return QStringLiteral("Yes (%1)").arg(attachmentCount);
}

} // namespace

QString ExpenseReportService::escapeCSV(const QString& field) {
    const bool needsQuotes =
        std::any_of(field.cbegin(), field.cend(), [](QChar c) { return c == u',' || c == u'"' || isLineBreak(c); });
    if (!needsQuotes)
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString ExpenseReportService::exportCSV(const ExpenseReportSummary& summary) {
    const ExpenseReport& report = summary.report;
    QStringList lines;
    // Text the user typed is guarded against being run as a formula; amounts stay numbers.
    const auto text = [](const QString& cell) { return escapeCSV(CSVTextCell::guarded(cell)); };
    lines << QStringLiteral("Expense Report,") + text(report.title);
    if (report.employerOrClient)
        lines << QStringLiteral("Employer / Client,") + text(*report.employerOrClient);
    lines << QStringLiteral("Status,") + escapeCSV(displayName(report.status));
    if (report.submittedDate)
        lines << QStringLiteral("Submitted Date,") + report.submittedDate->isoString();
    if (report.reimbursedDate)
        lines << QStringLiteral("Reimbursed Date,") + report.reimbursedDate->isoString();

    lines << QString();
    lines << QStringLiteral("Date,Account,Vendor,Category,Description,Split Line,Receipt Attached,Amount");
    // The dashboard lists items newest first; a claim reads in date order. Items of one day keep
    // the summary's order.
    std::vector<ExpenseLineItem> items = summary.items;
    std::stable_sort(items.begin(), items.end(),
                     [](const ExpenseLineItem& a, const ExpenseLineItem& b) { return a.date < b.date; });
    for (const ExpenseLineItem& item : items) {
        const QStringList fields = {item.date.isoString(),
                                    text(item.accountName),
                                    text(item.payeeName),
                                    text(item.categoryLabel),
                                    text(item.memo.value_or(QString())),
                                    item.splitId ? QStringLiteral("Yes") : QStringLiteral("No"),
                                    receiptText(item.attachmentCount),
                                    item.amount.plainEditString()};
        lines << fields.join(u',');
    }

    lines << QString();
    // The totals go in the eighth field, under Amount.
    lines << QStringLiteral("Total Expenses,,,,,,,") + summary.totalExpenses.plainEditString();
    lines << QStringLiteral("Total Reimbursed,,,,,,,") + summary.totalReimbursed.plainEditString();
    lines << QStringLiteral("Outstanding Balance,,,,,,,") + summary.outstandingAmount.plainEditString();
    return lines.join(u'\n') + u'\n';
}

} // namespace ledra
