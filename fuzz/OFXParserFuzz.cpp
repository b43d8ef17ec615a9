/*
 * Checks OFX writing and reading against each other. A register line built from the fuzz bytes
 * must survive a write and a read; then the bytes themselves are parsed as a file, and what was
 * accepted must keep its count and total through the same trip. A LedraError is an ordinary end
 * only for the raw bytes; in the first part nothing catches it, so it stops the run.
 */
#include "FuzzChecks.h"

#include "ImportExport/Exports/OFXExporter.h"
#include "ImportExport/Statements/OFXParser.h"
#include "Persistence/LedraError.h"

#include <cstddef>
#include <cstdint>

using namespace ledra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Any text in a register line stays inside its element of the written file.
    Account fromBytes;
    fromBytes.id = QStringLiteral("ACCOUNT");
    fromBytes.currencyCode = QString::fromUtf8(bytes);
    const RegisterEntry entry = fuzz::entryFromBytes(bytes);
    const ParsedStatement one = OFXParser::parse(
        OFXExporter::exportRegister(fromBytes, {entry}, entry.transaction.amount, LocalDate(2024, 1, 1)).toUtf8(),
        StatementFormat::ofx);
    fuzz::require(one.transactions.size() == 1 && one.warnings.empty());
    fuzz::require(one.transactions[0].amount == entry.transaction.amount);
    // The export was given the line's amount as its balance too, so both must read back equal.
    fuzz::require(one.statementBalance == entry.transaction.amount);
    fuzz::require(one.accountIdentifier == fromBytes.id);

    ParsedStatement statement;
    try {
        statement = OFXParser::parse(bytes, StatementFormat::ofx);
        const std::vector<QString> accounts = OFXParser::accountIdentifiers(bytes);
        // With several accounts, the last one is read by name, which exercises a choice other than
        // the first.
        if (accounts.size() > 1)
            fuzz::checkStatement(OFXParser::parse(bytes, StatementFormat::qfx, accounts.back()));
    } catch (const LedraError&) {
        return 0;
    }
    fuzz::checkStatement(statement);

    // Whatever the file's text held, our own OFX of it reads back line for line.
    Account account;
    account.id = QStringLiteral("ACCOUNT");
    account.currencyCode = statement.currencyCode.value_or(QStringLiteral("USD"));
    account.accountNumberLast4 = statement.accountIdentifier;
    const QString written =
        OFXExporter::exportRegister(account, fuzz::registerOf(statement), MoneyAmount(), LocalDate(2024, 1, 1));
    const ParsedStatement reread = OFXParser::parse(written.toUtf8(), StatementFormat::ofx);
    // Compares count and raw sum, so losing a pair of lines of 5 and -5 still shows in the count.
    fuzz::require(fuzz::totals(reread) == fuzz::totals(statement));
    fuzz::require(reread.warnings.empty());
    return 0;
}
