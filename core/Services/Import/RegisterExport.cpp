/*
 * Writes one account's register as text in the requested statement format. All the data is
 * gathered first, in a single read callback on one connection, and the exporters then work from
 * that snapshot alone, after the read has returned.
 */
#include "Services/Import/ImportService.h"

#include "ImportExport/Exports/CSVExporter.h"
#include "ImportExport/Exports/OFXExporter.h"
#include "ImportExport/Exports/QIFExporter.h"
#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Ledger/RegisterEntry.h"
#include "Models/Ledger/RegisterFilter.h"
#include "Persistence/LedraError.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"

namespace ledra {

QString ImportService::exportRegister(const QString& accountId, StatementFormat format) {
    struct Snapshot {
        Account account;
        AccountSummary summary;
        std::vector<RegisterEntry> entries;
        QHash<QString, QString> categoryLabels;
    };
    // Oldest first and unfiltered: the whole register, as the exporters write it.
    const RegisterFilter everything;
    const Snapshot snapshot = m_writer.read([&](Connection& connection) {
        std::optional<Account> account = AccountService::fetchAccount(accountId, connection);
        // Thrown before anything is computed, so an unknown account ends the export instead of
        // giving an empty file.
        if (!account)
            throw LedraError::accountNotFound(accountId);
        AccountSummary summary = AccountService::computeSummary(*account, connection);
        return Snapshot{*account, std::move(summary),
                        LedgerService::buildRegisterEntries(accountId, everything, connection),
                        CategoryService::categoryLabelMap(connection)};
    });
    switch (format) {
    case StatementFormat::ofx:
    case StatementFormat::qfx:
        // The only use of the summary: this exporter takes the current balance and today's date
        // along with the entries.
        return OFXExporter::exportRegister(snapshot.account, snapshot.entries, snapshot.summary.currentBalance,
                                           LocalDate::today());
    case StatementFormat::qif:
        return QIFExporter::exportRegister(snapshot.account, snapshot.entries, snapshot.categoryLabels);
    // Both leave the switch for the CSV return below, which also gives the function a result on
    // the path no case returns from.
    case StatementFormat::csv:
    case StatementFormat::pdf:
        break;
    }
    return CSVExporter::exportRegister(snapshot.account, snapshot.entries);
}

} // namespace ledra
