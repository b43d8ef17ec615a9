/*
 * Builds the register table as a list of lines and joins them once at the end. Entries are sorted
 * through pointers, and their free-text cells pass through one helper that guards and then quotes
 * them, while dates, statuses and amounts go in as they are.
 */
#include "ImportExport/Exports/CSVExporter.h"

#include "ImportExport/Statements/Csv/CSVTextCell.h"
#include "ImportExport/Statements/StatementText.h"
#include "Models/Ledger/TransactionStatus.h"

#include <algorithm>

namespace ledra::CSVExporter {

namespace {

// A text cell: guarded against being run as a formula, then quoted when it must be.
QString field(const QString& cell) {
    // Guarding comes first, so the quoting test sees the text that will really be written.
    const QString text = CSVTextCell::guarded(cell);
    const bool needsQuotes = std::any_of(
        text.begin(), text.end(), [](QChar c) { return c == u',' || c == u'"' || StatementText::isLineBreak(c); });
    if (!needsQuotes)
        return text;
    QString quoted = text;
    // A cell reading a "b", c comes out as "a ""b"", c".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QString exportRegister(const Account& /*account*/, const std::vector<RegisterEntry>& entries) {
    // Pointers let the rows be reordered without copying entries or touching the caller's vector.
    std::vector<const RegisterEntry*> sorted;
    sorted.reserve(entries.size());
    for (const RegisterEntry& entry : entries)
        sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(), [](const RegisterEntry* a, const RegisterEntry* b) {
        return a->transaction.date < b->transaction.date;
    });

    QStringList lines;
    lines.reserve(qsizetype(sorted.size()) + 1);
    lines.append(QStringLiteral("Date,Number,Payee,Category,Classification,Memo,Status,Amount,Running Balance"));
    for (const RegisterEntry* entry : sorted) {
        const Transaction& t = entry->transaction;
        // The order here must match the header line's nine names. A missing number, classification
        // or memo still yields an empty field, which keeps later columns in place.
        const QStringList fields{
            t.date.isoString(),
            field(t.number.value_or(QString())),
            field(t.payeeName),
            field(entry->categoryLabel),
            field(entry->classificationLabel.value_or(QString())),
            field(t.memo.value_or(QString())),
            displayName(t.status),
            t.amount.plainEditString(),
            entry->runningBalance.plainEditString(),
        };
        lines.append(fields.join(u','));
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace ledra::CSVExporter
