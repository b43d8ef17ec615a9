#pragma once

#include "Models/Values/LocalDate.h"
#include "Persistence/DbWriter.h"
#include "Persistence/VaultBackups.h"
#include "Persistence/VaultLock.h"
#include "Services/Bills/BillsService.h"
#include "Services/Budget/BudgetService.h"
#include "Services/Equity/ESPPService.h"
#include "Services/Equity/StockGrantService.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Import/ImportService.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Ledger/PayeeService.h"
#include "Services/Ledger/ReconciliationService.h"
#include "Services/Loans/LoanService.h"
#include "Services/News/RSSFeedService.h"
#include "Services/Planners/PlanningService.h"
#include "Services/Reports/ReportService.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "Services/Vault/MaintenanceService.h"
#include "Services/Wizards/GuidedWizardService.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace ledra {

// One open vault: a SQLite file (extension .ledramac) or a private database in memory, with its
// single database writer and one instance of every core service, all built together on that writer
// and living as long as the vault. Nothing in it changes after construction; the application
// replaces the whole object to open another vault. Failures are the database's or the file
// system's errors (DatabaseError), passed through unchanged.
class LedraVault final {
public:
    static constexpr const char* kFileExtension = "ledramac";

    // Opens the vault file, creating it and its folder when missing, and applies every migration not
    // yet applied. A vault written by a newer build (its bookkeeping table names a migration this
    // build does not know) is refused with the migrator's sentence before anything is written to it.
    // A vault whose Cloud Drive copy has not arrived yet (only its placeholder is there) is refused
    // rather than replaced by a new, empty vault.
    [[nodiscard]] static std::unique_ptr<LedraVault> open(const QString& path);
    // A file that cannot be written (a read-only file or disk) opens read-only: reads work, every write
    // is refused with "This vault is read-only: changes cannot be saved." (isReadOnly()). A new vault
    // that cannot be made (a full disk) leaves no file behind. Leftovers of this vault's backups,
    // moves and restores that were killed midway are removed first.
    //
    // A vault that another process of this application has open for writing is refused with
    // VaultInUseError; configuration.readOnly opens it read-only instead. A file in a folder that
    // cannot be written opens read-only too.
    //
    // The same with other connection settings (a shorter busy timeout, for instance).
    [[nodiscard]] static std::unique_ptr<LedraVault> open(const QString& path,
                                                          const DbWriter::Configuration& configuration);
    // As open, but only for a vault file that exists: a missing file is refused with
    // missingVaultSentence() rather than replaced by a new, empty vault. For every open that is not
    // the user's request to create a vault.
    [[nodiscard]] static std::unique_ptr<LedraVault> openExisting(const QString& path);
    [[nodiscard]] static std::unique_ptr<LedraVault> openExisting(const QString& path,
                                                                  const DbWriter::Configuration& configuration);
    // "The vault file <path> could not be found. ..."
    [[nodiscard]] static QString missingVaultSentence(const QString& path);
    // A new, empty, fully migrated vault in memory, independent of every other. `today` is the day
    // the loan schedules and the tax snapshot are worked for.
    [[nodiscard]] static std::unique_ptr<LedraVault> makeInMemory();
    [[nodiscard]] static std::unique_ptr<LedraVault> makeInMemory(std::function<LocalDate()> today);
    // <user data folder>/DezaduzuVizEV/PersonalZozozirs.ledramac. Creates the folder, not the file.
    [[nodiscard]] static QString defaultVaultURL();

    // Replaces the vault file at `vaultPath` with the backup and opens it. The backup is checked
    // first (a readable vault of a schema this build knows, intact) and copied beside the target;
    // only then is the target replaced, in one rename, with its stale log files removed, so a bad
    // backup or a failure on the way leaves the old vault where it was. Release any vault open on
    // the target first; one that another process holds open is refused (VaultInUseError).
    [[nodiscard]] static std::unique_ptr<LedraVault> restoreBackup(const QString& backupPath, const QString& vaultPath);
    // restoreBackup() in two halves, so that the long one runs while the vault is still open: the
    // checked copy beside the target (a backup onto itself, or one that cannot be restored, is
    // refused with nothing changed), then, once no vault is open on the target, the rename and the
    // open.
    [[nodiscard]] static VaultBackups::PreparedRestore prepareRestore(const QString& backupPath,
                                                                      const QString& vaultPath);
    [[nodiscard]] static std::unique_ptr<LedraVault> finishRestore(VaultBackups::PreparedRestore prepared);

    LedraVault(const LedraVault&) = delete;
    LedraVault& operator=(const LedraVault&) = delete;
    ~LedraVault();

    // Folds the write-ahead log into the vault file and empties the log, so that the file alone is
    // complete before it is synced, copied or moved. A checkpoint that a reader blocks throws; it is
    // never reported as done. Does nothing in memory.
    void checkpointForSingleFileSync();

    // Writes a backup beside the vault (or into destinationDirectory) and deletes this vault's
    // backups beyond the maxBackups newest; maxBackups below 1 deletes nothing. Returns the backup's
    // path. An in-memory vault fails with LedraError::vaultBackupFailed, a vault whose file has moved
    // with the moved-vault sentence. Once `stop` is requested the copy ends soon, leaving no file
    // (LedraError::vaultBackupFailed). `progress` is told after each block of the copy.
    [[nodiscard]] QString createRollingBackup(int maxBackups,
                                              const std::optional<QString>& destinationDirectory = std::nullopt,
                                              std::stop_token stop = {},
                                              const DbWriter::BackupProgress& progress = {});

    [[nodiscard]] DbWriter& dbWriter() const { return *m_dbWriter; }
    // The vault file, or a folder above it, was renamed, moved or deleted while open (every write is
    // then refused with a sentence that says so).
    [[nodiscard]] bool hasMoved() const;
    [[nodiscard]] bool isReadOnly() const;
    // The vault file; none for a vault in memory.
    [[nodiscard]] const std::optional<QString>& fileURL() const { return m_fileURL; }
    // Where the vault's documents are kept: Attachments/<vault stem> beside the vault file, or for a
    // vault in memory a folder inside a temporary folder private to this vault.
    [[nodiscard]] QString attachmentsDirectory() const;

    // Fills a vault without any account (closed ones count) with the demonstration household, dated
    // back from today, in one write: a failure leaves nothing behind. Returns whether it seeded; a
    // vault that holds an account is left untouched.
    bool seedSampleDataIfEmpty();
    bool seedSampleDataIfEmpty(const LocalDate& today);

    [[nodiscard]] AccountService& accounts() { return m_accounts; }
    [[nodiscard]] CategoryService& categories() { return m_categories; }
    [[nodiscard]] PayeeService& payees() { return m_payees; }
    [[nodiscard]] LedgerService& ledger() { return m_ledger; }
    [[nodiscard]] ReconciliationService& reconciliations() { return m_reconciliations; }
    [[nodiscard]] ImportService& imports() { return m_imports; }
    [[nodiscard]] BillsService& bills() { return m_bills; }
    [[nodiscard]] AttachmentService& attachments() { return m_attachments; }
    [[nodiscard]] BudgetService& budgets() { return m_budgets; }
    [[nodiscard]] InvestmentService& investments() { return m_investments; }
    [[nodiscard]] ExpenseReportService& expenses() { return m_expenses; }
    [[nodiscard]] LoanService& loans() { return m_loans; }
    [[nodiscard]] RSSFeedService& news() { return m_news; }
    [[nodiscard]] PlanningService& planning() { return m_planning; }
    [[nodiscard]] TaxIntelligenceService& taxHub() { return m_taxHub; }
    [[nodiscard]] ReportService& reports() { return m_reports; }
    [[nodiscard]] MaintenanceService& maintenance() { return m_maintenance; }
    [[nodiscard]] StockGrantService& stockGrants() { return m_stockGrants; }
    [[nodiscard]] ESPPService& espp() { return m_espp; }
    [[nodiscard]] GuidedWizardService& wizards() { return m_wizards; }

private:
    LedraVault(std::optional<VaultLock> lock, std::unique_ptr<DbWriter> dbWriter, std::optional<QString> fileURL,
               std::function<LocalDate()> today = &LocalDate::today);

    // Declared first so that it goes last, after the writer has closed the file.
    const std::optional<VaultLock> m_lock;
    const std::unique_ptr<DbWriter> m_dbWriter;
    const std::optional<QString> m_fileURL;
    // Only for a vault in memory: removed with the vault, and never shared with another vault or
    // another process the way a fixed name in the temporary folder would be.
    const std::unique_ptr<QTemporaryDir> m_privateFolder;

    // The services, declared (and so built) in this order, each on m_dbWriter; a service that needs
    // another takes the instance declared above it, and they are destroyed in reverse order before
    // the writer. One line each, constructed in the same order in the constructor's initialiser list:
    //  1. m_accounts, m_categories, m_payees, m_ledger, m_reconciliations   (writer)
    //  2. m_imports (writer, m_ledger), m_bills                              (writer)
    //  3. m_attachments                                   (writer, m_fileURL, attachmentsDirectory())
    //  4. m_investments, m_budgets                                          (writer)
    //  5. m_loans                                                           (writer, m_ledger)
    //  6. m_expenses, m_taxHub                                              (writer)
    //  7. m_reports                            (writer, m_investments, m_expenses, m_taxHub)
    //  8. m_news, m_planning                                                (writer)
    //  9. m_maintenance                                   (writer, m_fileURL, m_attachments)
    // 10. m_wizards    (writer, m_accounts, m_loans, m_budgets, m_investments, m_planning, m_taxHub)
    // 11. m_stockGrants                                   (writer, m_investments, m_taxHub)
    // 12. m_espp                                                   (writer, m_investments)
    // Each gets a public accessor named as in the list without the prefix (accounts(), ledger(), ...).
    AccountService m_accounts;
    CategoryService m_categories;
    PayeeService m_payees;
    LedgerService m_ledger;
    ReconciliationService m_reconciliations;
    ImportService m_imports;
    BillsService m_bills;
    AttachmentService m_attachments;
    BudgetService m_budgets;
    InvestmentService m_investments;
    LoanService m_loans;
    ExpenseReportService m_expenses;
    RSSFeedService m_news;
    PlanningService m_planning;
    TaxIntelligenceService m_taxHub;
    ReportService m_reports;
    MaintenanceService m_maintenance;
    GuidedWizardService m_wizards;
    StockGrantService m_stockGrants;
    ESPPService m_espp;
};

} // namespace ledra
