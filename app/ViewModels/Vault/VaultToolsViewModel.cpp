/*
 * Keeps the state behind the vault health sheet and words it for display. load starts two
 * independent background reads, the storage figures and the integrity check, each with its own
 * generation counter, busy flag and error slot. repairIssues asks through the confirmation
 * callback, runs the repair in the background and ends in finishRepair, which starts a fresh
 * check. Backups are handed to AppState, whose progress signal leads back to refreshStorage.
 */
#include "ViewModels/Vault/VaultToolsViewModel.h"
#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Vault/MaintenanceService.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>

namespace quillfen {

namespace {

// Decimal units, as file sizes are shown everywhere else (the attachment subtitles included).
QString byteCount(std::int64_t bytes) { return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat); }

QString okOr(bool ok, const QString& failure) { return ok ? QStringLiteral("OK") : failure; }

// What the repair does about each kind of finding it handles, said before it runs.
QString repairConsequence(const ledra::IntegrityIssue& issue) {
    if (issue.id == u"orphan_transfers")
        return QStringLiteral("Their transfer links will be cleared.");
    if (issue.id == u"missing_attachments")
        return QStringLiteral("Those whose file cannot be written back from a copy kept in the vault will be "
                              "deleted.");
    // Any other finding has no consequence text, and the confirmation then shows its description
    // alone.
    return {};
}

} // namespace

void PrintTo(const VaultStorageRow& row, std::ostream* out) {
    *out << "{" << row.label.toStdString() << ": " << row.value.toStdString() << "}";
}

void PrintTo(const IntegrityIssueLine& line, std::ostream* out) {
    *out << "{" << line.id.toStdString() << ": " << line.text.toStdString() << (line.isError ? " (error)" : "") << "}";
}

VaultToolsViewModel::VaultToolsViewModel(AppState& state, ledra::LedraVault& vault, BackgroundTasks::Executor executor,
                                         QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault), m_maintenance(vault.maintenance()),
      m_tasks(*this, std::move(executor)) {
    // Once the tasks are shut down, refreshStorage, runIntegrityCheck and repairIssues return
    // early and start nothing on the old vault's service.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { m_tasks.shutdown(); });
    // backupProgress has no signal of its own here, so busyChanged is what tells listeners to read
    // it again. The figures are read anew once no backup is running, because a finished one can
    // change the snapshot count.
    connect(&m_state, &AppState::backupProgressChanged, this, [this] {
        Q_EMIT busyChanged();
        if (!m_state.isBackingUp())
            refreshStorage();
    });
}

QString VaultToolsViewModel::vaultLocation() const {
    return m_vault.fileURL().value_or(QStringLiteral("In-Memory Vault"));
}

// Sizes go through byteCount, which uses powers of 1000 and one decimal: 1,500,000 bytes reads
// "1.5 MB" in an English locale.
std::vector<VaultStorageRow> VaultToolsViewModel::storageRowsFor(const ledra::VaultStorageSummary& s) {
    return {
        {QStringLiteral("SQLite Database Size"), byteCount(s.vaultFileSizeBytes)},
        {QStringLiteral("Attached Bills & Receipts"), countedNoun(s.attachmentCount, QStringLiteral("file")) +
                                                          QStringLiteral(" (") + byteCount(s.attachmentsTotalBytes) +
                                                          QStringLiteral(")")},
        {QStringLiteral("Rolling Backups"), countedNoun(s.backupCount, QStringLiteral("snapshot"))},
        {QStringLiteral("Ledger Records"), countedNoun(s.totalAccounts, QStringLiteral("account")) +
                                               QStringLiteral(" \u2022 ") +
                                               countedNoun(s.totalTransactions, QStringLiteral("transaction"))},
    };
}

std::optional<QString> VaultToolsViewModel::integrityCheckedText() const {
    // The time is set even when a check fails, so the report is tested as well; the time alone
    // would not show that there is a result to go with it.
    if (!m_checkedAt || !m_report)
        return std::nullopt;
    return QStringLiteral("Checked at ") + QLocale().toString(*m_checkedAt, QLocale::ShortFormat);
}

QString VaultToolsViewModel::headlineFor(const ledra::IntegrityReport& report) {
    if (report.isHealthy())
        return QStringLiteral("Vault Passed All Integrity Checks");
    return countedNoun(static_cast<std::int64_t>(report.issues.size()), QStringLiteral("Issue")) +
           QStringLiteral(" Detected");
}

QString VaultToolsViewModel::statusLineFor(const ledra::IntegrityReport& report) {
    return QStringLiteral("SQLite Integrity: ") + okOr(report.sqliteIntegrityOK, QStringLiteral("Error")) +
           QStringLiteral(" \u2022 Foreign Keys: ") + okOr(report.foreignKeysOK, QStringLiteral("Violation"));
}

std::vector<IntegrityIssueLine> VaultToolsViewModel::issueLinesFor(const ledra::IntegrityReport& report) {
    std::vector<IntegrityIssueLine> lines;
    // The severity is put in capitals for display only, and the colour test compares the raw
    // value: "error" gives "[ERROR]" and isError true, "warning" gives "[WARNING]" and false.
    for (const ledra::IntegrityIssue& issue : report.issues)
        lines.push_back(
            {issue.id, QStringLiteral("\u2022 [") + issue.severity.toUpper() + QStringLiteral("] ") + issue.description,
             issue.severity == u"error"});
    return lines;
}

std::vector<VaultStorageRow> VaultToolsViewModel::storageRows() const {
    return m_storage ? storageRowsFor(*m_storage) : std::vector<VaultStorageRow>{};
}

std::optional<QString> VaultToolsViewModel::integrityHeadline() const {
    if (!m_report)
        return std::nullopt;
    return headlineFor(*m_report);
}

std::optional<QString> VaultToolsViewModel::integrityStatusLine() const {
    if (!m_report)
        return std::nullopt;
    return statusLineFor(*m_report);
}

std::vector<IntegrityIssueLine> VaultToolsViewModel::issueLines() const {
    return m_report ? issueLinesFor(*m_report) : std::vector<IntegrityIssueLine>{};
}

bool VaultToolsViewModel::showsRepairButton() const {
    // One fixable finding is enough, even among others the repair leaves alone. No report and a
    // report without issues both answer false.
    return m_report && std::any_of(m_report->issues.begin(), m_report->issues.end(),
                                   [](const ledra::IntegrityIssue& issue) { return issue.autoFixable; });
}

ConfirmationRequest VaultToolsViewModel::repairConfirmation() const {
    QStringList lines{QStringLiteral("Auto-repair will change the vault:")};
    // Without a report the question is still complete, made up of the general lines alone.
    if (m_report) {
        for (const ledra::IntegrityIssue& issue : m_report->issues) {
            if (!issue.autoFixable)
                continue;
            // An orphan_transfers finding described as "D." becomes "• D. Their transfer links
            // will be cleared."
            const QString consequence = repairConsequence(issue);
            lines << QStringLiteral("\u2022 ") + issue.description +
                         (consequence.isEmpty() ? QString() : QStringLiteral(" ") + consequence);
        }
    }
    // Added whatever the report holds, so the user is told of this deletion even when no finding
    // mentions such files.
    lines << QStringLiteral("\u2022 Files in the attachments folder that no attachment record names will be "
                            "deleted.")
          << QString()
          << QStringLiteral("This cannot be undone. Create a backup first if you may want the current state back.");
    return {QStringLiteral("Auto-Repair Issues"), lines.join(QLatin1Char('\n')), QStringLiteral("Repair")};
}

std::vector<std::pair<QKeySequence, QString>> VaultToolsViewModel::shortcutRows() {
    // The same sequences the menu commands carry, so that the text shown is the menus' own.
    return {
        {QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("New Transaction")},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), QStringLiteral("New Account")},
        {QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("Reconcile Statement")},
        {QKeySequence(Qt::CTRL | Qt::Key_F), QStringLiteral("Global Search")},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), QStringLiteral("Bulk Find & Replace")},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), QStringLiteral("Import Statement (OFX / QFX / QIF / CSV)")},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I), QStringLiteral("Scan / Import Bill (PDF or Photo)")},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), QStringLiteral("Back Up Vault Now")},
    };
}

void VaultToolsViewModel::load() {
    refreshStorage();
    runIntegrityCheck();
}

void VaultToolsViewModel::refreshStorage() {
    if (m_tasks.isShutDown())
        return;
    // Each call outdates the one before. With reads 1 and 2 both running, the callback of read 1
    // returns before it touches the busy flag, which stays set until read 2 ends.
    const std::uint64_t generation = ++m_storageGeneration;
    setBusy(m_isLoadingStorage, true);
    m_tasks.run<ledra::VaultStorageSummary>(
        [&maintenance = m_maintenance] { return maintenance.fetchStorageSummary(); },
        [this, generation](BackgroundResult<ledra::VaultStorageSummary> result) {
            if (generation != m_storageGeneration)
                return;
            setBusy(m_isLoadingStorage, false);
            // A refresh often brings the same figures, so storageChanged is sent only when they
            // differ.
            if (result.value != m_storage) {
                m_storage = result.value;
                Q_EMIT storageChanged();
            }
            setError(m_storageError, result.succeeded() ? std::nullopt : std::optional(result.errorMessage));
        });
}

void VaultToolsViewModel::runIntegrityCheck() {
    if (m_tasks.isShutDown())
        return;
    // Counted apart from the storage reads, so a refresh of the figures does not make a running
    // check stale.
    const std::uint64_t generation = ++m_checkGeneration;
    setBusy(m_isChecking, true);
    m_tasks.run<ledra::IntegrityReport>(
        [&maintenance = m_maintenance] { return maintenance.runIntegrityCheck(); },
        [this, generation](BackgroundResult<ledra::IntegrityReport> result) {
            if (generation != m_checkGeneration)
                return;
            // busyChanged goes out here while the earlier report is still in place. canRepair
            // depends on both the flag and the report, so a listener has to follow
            // integrityReportChanged too.
            setBusy(m_isChecking, false);
            // Report and time are both stored before the signal, so a listener sees a matching
            // pair. Nothing is compared first, unlike the storage figures: the time moves on even
            // when the findings are the same.
            m_report = result.value;
            m_checkedAt = QTime::currentTime();
            Q_EMIT integrityReportChanged();
            setError(m_checkError, result.succeeded() ? std::nullopt : std::optional(result.errorMessage));
        });
}

void VaultToolsViewModel::repairIssues() {
    // canRepair is false during a check, whose report is about to be replaced, and during a
    // repair, so two repairs cannot overlap.
    if (!canRepair() || m_tasks.isShutDown())
        return;
    if (!m_confirmation || !m_confirmation(repairConfirmation()))
        return;
    // The question waited in a loop of its own, in which the vault may have gone.
    if (m_tasks.isShutDown())
        return;
    setBusy(m_isRepairing, true);
    // The callback holds QPointers instead of this, as each turns null once its object is
    // destroyed. The outcome can then still reach AppState as a toast or an error when the view
    // model has gone, and finishRepair is called only if it still exists.
    m_tasks.run<int>([&maintenance = m_maintenance] { return maintenance.repairIntegrityIssues(); },
                     [state = QPointer<AppState>(&m_state),
                      self = QPointer<VaultToolsViewModel>(this)](BackgroundResult<int> result) {
                         if (state) {
                             if (result.succeeded())
                                 state->showToast(QStringLiteral("Repaired ") +
                                                  countedNoun(*result.value, QStringLiteral("issue")));
                             else
                                 state->setErrorMessage(result.errorMessage);
                         }
                         if (self)
                             self->finishRepair();
                     },
                     &m_state);
}

void VaultToolsViewModel::finishRepair() {
    setBusy(m_isRepairing, false);
    // Also after a failure: a repair can fail after its write committed (a leftover file that could
    // not be removed), and the report must not keep showing what is already repaired.
    runIntegrityCheck();
}

// Sets no busy flag and starts no task of this object; progress and the end of the backup come
// back through backupProgressChanged.
void VaultToolsViewModel::createBackupNow() { m_state.createBackupNow(); }

std::optional<int> VaultToolsViewModel::backupProgress() const { return m_state.backupProgress(); }

// Takes the flag by reference so that loading, checking and repairing share one signal. Restarting
// a read that is still running leaves its flag true and sends nothing.
void VaultToolsViewModel::setBusy(bool& flag, bool value) {
    if (flag == value)
        return;
    flag = value;
    Q_EMIT busyChanged();
}

// Compares the slot, not what loadError returns. A storage error that changes behind a check error
// still sends loadErrorChanged, although the text shown stays the same.
void VaultToolsViewModel::setError(std::optional<QString>& slot, std::optional<QString> error) {
    if (slot == error)
        return;
    slot = std::move(error);
    Q_EMIT loadErrorChanged();
}

} // namespace quillfen
