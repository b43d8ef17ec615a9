#include "FuzzChecks.h"

#include "ImportExport/Exports/CSVExporter.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/Csv/CSVTextCell.h"
#include "ImportExport/Statements/StatementText.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraError.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

using namespace ledra;

// The first byte picks the delimiter and the date format, so the fuzzer explores the template
// as well as the text; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;

    // Any text in a register line comes back from the written table as it was, line breaks and
    // quotes included (less the trimming and line-end normalising every reader does), behind the
    // apostrophe that keeps a spreadsheet from running a text that looks like a formula.
    {
        const RegisterEntry entry =
            fuzz::entryFromBytes(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
        CSVImportTemplate t;
        t.delimiter = QStringLiteral(",");
        t.dateFormat = QStringLiteral("auto");
        t.dateColumn = 0;
        t.numberColumn = 1;
        t.payeeColumn = 2;
        t.categoryColumn = 3;
        t.memoColumn = 5;
        t.amountColumn = 7;
        const ParsedStatement one = CSVParser::parse(CSVExporter::exportRegister(Account(), {entry}).toUtf8(), t);
        // A line whose texts say it gives a balance ("Opening balance") or is not booked yet ("Pending")
        // is left out as a bank's file would have it, with the one counted warning.
        const bool leftOut = one.transactions.empty() && one.warnings.size() == 1 &&
                             (one.warnings[0].contains(u"opening or closing balance") ||
                              one.warnings[0].contains(u"not booked yet"));
        fuzz::require(leftOut || (one.transactions.size() == 1 && one.warnings.empty()));
        if (leftOut)
            return 0;
        const ImportedTransaction& read = one.transactions[0];
        fuzz::require(read.amount == entry.transaction.amount && read.date == entry.transaction.date);
        const auto expected = [](const QString& text) {
            return nilIfBlank(StatementText::normalized(CSVTextCell::guarded(text)));
        };
        fuzz::require(read.memo == expected(*entry.transaction.memo));
        fuzz::require(read.number == expected(*entry.transaction.number));
        fuzz::require(read.categoryName == expected(entry.categoryLabel));
        if (const auto payee = expected(entry.transaction.payeeName))
            fuzz::require(read.payee == *payee);
    }
    const std::uint8_t choice = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const char delimiters[] = {',', ';', '\t', '|', '"', '\n'};
    const QString delimiter = QString(QChar(delimiters[choice % 6]));

    const std::vector<QStringList> grid = CSVParser::parseGrid(QString::fromUtf8(bytes), delimiter.front());
    for (const QStringList& row : grid) {
        bool anyText = false;
        for (const QString& field : row)
            anyText = anyText || !field.isEmpty();
        fuzz::require(anyText);
    }
    CSVImportTemplate csvTemplate =
        CSVParser::suggestTemplate(grid, QStringLiteral("Fuzz"), delimiter, QStringLiteral("ID"), QDateTime());
    // Dates the rest of the file dates (a day and a month under a stated period, era years) keep
    // the form the guess named.
    if (!CSVParser::yearContextFormats().contains(csvTemplate.dateFormat))
        csvTemplate.dateFormat = (choice & 0x40) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("auto");
    csvTemplate.negateAmounts = (choice & 0x80) != 0;
    if (choice & 0x20) {
        // Two-column amounts, with columns that may lie beyond the rows.
        csvTemplate.amountColumn.reset();
        csvTemplate.debitColumn = (choice >> 3) & 3;
        csvTemplate.creditColumn = (choice >> 1) & 7;
    }
    try {
        fuzz::checkStatement(CSVParser::parse(bytes, csvTemplate));
    } catch (const LedraError&) {
        // An empty file is an ordinary outcome.
    }
    return 0;
}
