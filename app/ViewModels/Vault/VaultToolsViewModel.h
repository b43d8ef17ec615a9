#pragma once

#include "Models/Vault/IntegrityReport.h"
#include "Models/Vault/VaultStorageSummary.h"
#include "Services/Common/BackgroundTasks.h"
#include "ViewModels/Common/ConfirmationRequest.h"

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace ledra {
class LedraVault;
class MaintenanceService;
} // namespace ledra

namespace quillfen {

class AppState;

// One line of the "Vault Storage" box.
struct VaultStorageRow {
    QString label;
    QString value;

    bool operator==(const VaultStorageRow&) const = default;
};

void PrintTo(const VaultStorageRow& row, std::ostream* out);

// One finding of the integrity report as shown.
struct IntegrityIssueLine {
    QString id;
    // "• [WARNING] 2 transfer(s) reference a missing counterpart transaction."
    QString text;
    // Shown in red; any other severity in orange.
    bool isError = false;

    bool operator==(const IntegrityIssueLine&) const = default;
};

void PrintTo(const IntegrityIssueLine& line, std::ostream* out);

// The vault health sheet's state: the storage figures and the last integrity report, the check and
// its repair, and the backup on demand. The figures, the check and the repair run off the GUI
// thread; a late result (a check overtaken by a newer one) is dropped.
//
// The repair changes the vault for good, so it first asks, naming what it will clear and delete,
// and it is offered only for findings the service repairs itself: attachment rows are never
// deleted while the whole attachments folder is missing, which the report shows as a finding the
// repair leaves alone. A failed repair is reported in AppState's errorMessage, never as success;
// the check runs again after every repair, so the report shows what is really there.
class VaultToolsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<ledra::VaultStorageSummary> storage READ storage NOTIFY storageChanged)
    Q_PROPERTY(std::optional<ledra::IntegrityReport> integrityReport READ integrityReport NOTIFY integrityReportChanged)
    Q_PROPERTY(std::optional<QString> loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(bool isLoadingStorage READ isLoadingStorage NOTIFY busyChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY busyChanged)
    Q_PROPERTY(bool isRepairing READ isRepairing NOTIFY busyChanged)

public:
    // Asks the question and answers whether to go ahead.
    using Confirmation = std::function<bool(const ConfirmationRequest& request)>;

    VaultToolsViewModel(AppState& state, ledra::LedraVault& vault, BackgroundTasks::Executor executor = {},
                        QObject* parent = nullptr);

    // Until one is set, every repair is declined.
    void setConfirmation(Confirmation confirmation) { m_confirmation = std::move(confirmation); }

    // The vault file's path, or "In-Memory Vault".
    [[nodiscard]] QString vaultLocation() const;

    [[nodiscard]] const std::optional<ledra::VaultStorageSummary>& storage() const { return m_storage; }
    // Empty while there are no figures.
    [[nodiscard]] std::vector<VaultStorageRow> storageRows() const;

    [[nodiscard]] const std::optional<ledra::IntegrityReport>& integrityReport() const { return m_report; }
    // "Vault Passed All Integrity Checks" or "2 Issue(s) Detected"; none without a report.
    [[nodiscard]] std::optional<QString> integrityHeadline() const;
    // When the last check finished ("Checked at 1:20 PM"), so that running it again visibly
    // answers even when the result is the same. None before the first.
    [[nodiscard]] std::optional<QString> integrityCheckedText() const;
    // "SQLite Integrity: OK • Foreign Keys: Violation"; none without a report.
    [[nodiscard]] std::optional<QString> integrityStatusLine() const;
    [[nodiscard]] std::vector<IntegrityIssueLine> issueLines() const;
    // The report holds a finding the repair handles.
    [[nodiscard]] bool showsRepairButton() const;
    [[nodiscard]] bool canRepair() const { return showsRepairButton() && !m_isChecking && !m_isRepairing; }
    // The question before the repair: what it will do to the vault, from the report's findings
    // it handles.
    [[nodiscard]] ConfirmationRequest repairConfirmation() const;

    // Why the check, else the figures, could not be read; each clears with its next success.
    [[nodiscard]] std::optional<QString> loadError() const { return m_checkError ? m_checkError : m_storageError; }
    [[nodiscard]] bool isLoadingStorage() const { return m_isLoadingStorage; }
    [[nodiscard]] bool isChecking() const { return m_isChecking; }
    [[nodiscard]] bool isRepairing() const { return m_isRepairing; }

    // The texts of given figures and reports.
    [[nodiscard]] static std::vector<VaultStorageRow> storageRowsFor(const ledra::VaultStorageSummary& summary);
    [[nodiscard]] static QString headlineFor(const ledra::IntegrityReport& report);
    [[nodiscard]] static QString statusLineFor(const ledra::IntegrityReport& report);
    [[nodiscard]] static std::vector<IntegrityIssueLine> issueLinesFor(const ledra::IntegrityReport& report);

    // The keyboard shortcuts the sheet lists: keys, then what they do. The sheet shows the keys
    // in the platform's own text ("Ctrl+N"), as the menus do.
    [[nodiscard]] static std::vector<std::pair<QKeySequence, QString>> shortcutRows();

    // When the sheet is shown: the figures, then the check.
    void load();
    void refreshStorage();
    void runIntegrityCheck();
    // Asks first; does nothing when declined or when there is nothing it can repair.
    void repairIssues();
    // AppState makes the backup off the GUI thread and reports it (toast or errorMessage); the
    // figures are read again when any backup of the vault ends, whatever started it.
    void createBackupNow();
    // How far Back Up Now is, 0 to 100; none while no backup runs.
    [[nodiscard]] std::optional<int> backupProgress() const;

Q_SIGNALS:
    void storageChanged();
    void integrityReportChanged();
    void loadErrorChanged();
    void busyChanged();

private:
    void setBusy(bool& flag, bool value);
    void setError(std::optional<QString>& slot, std::optional<QString> error);
    void finishRepair();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    ledra::MaintenanceService& m_maintenance;
    Confirmation m_confirmation;
    std::optional<ledra::VaultStorageSummary> m_storage;
    std::optional<ledra::IntegrityReport> m_report;
    std::optional<QTime> m_checkedAt;
    std::optional<QString> m_storageError;
    std::optional<QString> m_checkError;
    bool m_isLoadingStorage = false;
    bool m_isChecking = false;
    bool m_isRepairing = false;
    std::uint64_t m_storageGeneration = 0;
    std::uint64_t m_checkGeneration = 0;
    // Last, so it is the first to go: running work ends before anything else of this object does.
    BackgroundTasks m_tasks;
};

} // namespace quillfen
