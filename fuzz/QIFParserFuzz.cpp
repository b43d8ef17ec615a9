#include "FuzzChecks.h"

#include "ImportExport/Exports/QIFExporter.h"
#include "ImportExport/Statements/QIFParser.h"
#include "Persistence/LedraError.h"

#include <cstddef>
#include <cstdint>

using namespace ledra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Any text in a register line stays inside its field of the written file.
    RegisterEntry entry = fuzz::entryFromBytes(bytes);
    entry.transaction.isSplit = true;
    entry.splits = {TransactionSplit(), TransactionSplit()};
    entry.splits[0].memo = entry.transaction.payeeName;
    entry.splits[0].amount = entry.transaction.amount;
    entry.splits[1].categoryId = QStringLiteral("C");
    const ParsedStatement one = QIFParser::parse(
        QIFExporter::exportRegister(Account(), {entry}, {{QStringLiteral("C"), entry.categoryLabel}}).toUtf8());
    fuzz::require(one.transactions.size() == 1 && one.warnings.empty());
    fuzz::require(one.transactions[0].amount == entry.transaction.amount);
    entry.transaction.isSplit = false;
    fuzz::require(QIFParser::parse(QIFExporter::exportRegister(Account(), {entry}, {}).toUtf8()).transactions.size() ==
                  1);

    // Each account the file lists reads as the file read for that account alone.
    for (const QIFParser::AccountStatement& account : QIFParser::parseAccounts(bytes)) {
        try {
            fuzz::require(QIFParser::parse(bytes, std::nullopt, account.account) == account.statement);
        } catch (const LedraError&) {
            // An account with nothing but unreadable records in a file of investment activity.
        }
    }

    ParsedStatement statement;
    try {
        statement = QIFParser::parse(bytes);
    } catch (const LedraError&) {
        return 0;
    }
    fuzz::checkStatement(statement);

    // No payee, memo or category can break the written file: every line reads back as one record.
    // Split categories are written under their own names, which is what the id map gives here.
    QHash<QString, QString> labels;
    for (const ImportedTransaction& t : statement.transactions)
        for (const ImportedSplit& s : t.splits)
            if (s.categoryName)
                labels.insert(*s.categoryName, *s.categoryName);
    const QString written = QIFExporter::exportRegister(Account(), fuzz::registerOf(statement), labels);
    const ParsedStatement reread = QIFParser::parse(written.toUtf8());
    fuzz::require(fuzz::totals(reread) == fuzz::totals(statement));
    fuzz::require(reread.warnings.empty());
    return 0;
}
