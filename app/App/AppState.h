#pragma once

#include "App/AppSheet.h"
#include "App/FeatureState.h"
#include "App/SidebarDestination.h"
#include "App/UpdateCheckOutcome.h"
#include "Models/Import/AutoCategorizationUndoBatch.h"
#include "Models/Import/StatementFormat.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Ledger/AttachmentOwner.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Ledger/Classification.h"
#include "Models/Ledger/DocumentAttachment.h"
#include "Persistence/ObservationToken.h"
#include "Persistence/VaultBackups.h"

#include <QHash>
#include "Persistence/VaultStorageMode.h"
#include "Services/Common/ExternalOpener.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppPreferences;

// The application's one observable state, owned by the GUI thread: the open vault and the live
// lists every screen shares (accounts, categories, attachments), the features' own live lists (one
// FeatureState each), where the main window is and where it has been, which application-wide
// sheets are wanted, the toast and the "Notice" message, the bulk-undo stack and the update check.
// Screens read it and set it; the windows follow its signals. Every setter notifies only when the
// value really changes. The vault is released with this object.
class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasVault READ hasVault NOTIFY vaultChanged)
    Q_PROPERTY(bool vaultReadOnly READ isVaultReadOnly NOTIFY vaultChanged)
    Q_PROPERTY(std::optional<QString> vaultName READ vaultName NOTIFY vaultChanged)
    Q_PROPERTY(std::optional<QString> displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged)
    Q_PROPERTY(std::vector<ledra::AccountSummary> accountSummaries READ accountSummaries NOTIFY
                   accountSummariesChanged)
    Q_PROPERTY(bool includeClosedAccounts READ includeClosedAccounts WRITE setIncludeClosedAccounts NOTIFY
                   includeClosedAccountsChanged)
    Q_PROPERTY(std::optional<ledra::AccountSummary> selectedAccountSummary READ selectedAccountSummary NOTIFY
                   selectedAccountSummaryChanged)
    Q_PROPERTY(std::vector<ledra::CategoryDisplayItem> categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(std::vector<ledra::Classification> classifications READ classifications WRITE setClassifications
                   NOTIFY classificationsChanged)
    Q_PROPERTY(QSet<QString> attachedTransactionIds READ attachedTransactionIds NOTIFY attachedTransactionIdsChanged)
    Q_PROPERTY(QSet<QString> attachedSeriesIds READ attachedSeriesIds NOTIFY attachedSeriesIdsChanged)
    Q_PROPERTY(std::optional<quillfen::SidebarDestination> selection READ selection WRITE setSelection NOTIFY
                   selectionChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY historyChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY historyChanged)
    Q_PROPERTY(bool showingNewTransactionSheet READ showingNewTransactionSheet WRITE setShowingNewTransactionSheet
                   NOTIFY showingNewTransactionSheetChanged)
    Q_PROPERTY(std::optional<QString> toastMessage READ toastMessage NOTIFY toastChanged)
    Q_PROPERTY(bool toastShowsUndo READ toastShowsUndo NOTIFY toastChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isCheckingForUpdates READ isCheckingForUpdates NOTIFY isCheckingForUpdatesChanged)
    Q_PROPERTY(std::optional<quillfen::UpdateCheckOutcome> updateCheckOutcome READ updateCheckOutcome NOTIFY
                   updateCheckOutcomeChanged)

public:
    // Runs `action` once, `delay` from now, on this object's thread, unless this object is gone by
    // then. The toast timeouts are its only use; tests pass one that runs actions on demand.
    using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> action)>;
    // Starts one update check and calls `finished` once, later, on this object's thread.
    using UpdateCheckRunner =
        std::function<void(int maxInstalledTaxYear, std::function<void(const UpdateCheckOutcome&)> finished)>;

    // Asks where a file should be saved, given the panel's title and the proposed file name: the
    // chosen path, or none when the user cancelled.
    using SavePanel = std::function<std::optional<QString>(const QString& title, const QString& proposedFileName)>;

    // Tells the user that the vault is open in another process (the sentence says so) and asks
    // whether to open it read-only here: true to open it read-only, false to leave it closed.
    using InUseQuestion = std::function<bool(const QString& sentence)>;

    // What the state reaches outside itself. Members left empty get the real thing: QTimer, an
    // UpdateChecker against the preferred host, the desktop's opener and a question box.
    struct Environment {
        Scheduler schedule;
        UpdateCheckRunner runUpdateCheck;
        std::optional<ExternalOpener> opener;
        InUseQuestion askToOpenReadOnly;
    };

    static constexpr int kHistoryLimit = 25;
    static constexpr int kBulkUndoLimit = 10;
    static constexpr std::chrono::milliseconds kToastDuration{3500};
    static constexpr std::chrono::milliseconds kUndoToastDuration{8000};
    // The newest tax year the built-in tables cover; installed schedules can only raise it.
    static constexpr int kBuiltInTaxYear = 2026;
    static constexpr const char* kAgreementVersion = "1.0";

    // Does no input or output: the vault is opened later, by bootstrapIfNeeded().
    explicit AppState(AppPreferences& preferences, Environment environment = {}, QObject* parent = nullptr);
    ~AppState() override;

    [[nodiscard]] AppPreferences& preferences() const { return m_preferences; }

    // MARK: The vault

    // Once, when the main window is first shown: copies the earlier product's preferences, opens the
    // last vault (else the first one in the Cloud Drive folder, else the default vault) and attaches
    // it, makes the launch backup, asks for the agreement and starts the launch update check. A vault
    // that cannot be opened leaves none open and says why in errorMessage.
    void bootstrapIfNeeded();

    // Null until a vault is attached.
    [[nodiscard]] ledra::LedraVault* vault() const { return m_vault.get(); }
    [[nodiscard]] bool hasVault() const { return m_vault != nullptr; }
    // The open vault's file cannot be written: screens offer no editing (its writes are refused),
    // and none writes on its own.
    [[nodiscard]] bool isVaultReadOnly() const;
    // While the open vault is read-only, the line the window shows about it: why, and how to get
    // write access. None for a vault that can be written.
    [[nodiscard]] std::optional<QString> readOnlyNote() const;
    // The file name without its extension, or "In-Memory Vault"; none without a vault.
    [[nodiscard]] const std::optional<QString>& vaultName() const { return m_vaultName; }
    // The household greeting name stored in the vault, read whenever a vault is attached; none
    // when the vault holds none.
    [[nodiscard]] const std::optional<QString>& displayName() const { return m_displayName; }
    void setDisplayName(std::optional<QString> name);
    // The open vault had never been set up and held no account when it was attached: the first
    // start with it. False without a vault.
    [[nodiscard]] bool isNewVault() const { return m_vault && m_isNewVault; }
    // Renames the household: stores the trimmed name in the vault (a blank one removes it) and
    // shows what was stored; a failed write says why in errorMessage and keeps the old name.
    void updateDisplayName(const QString& name);
    // None without a vault and for a vault in memory.
    [[nodiscard]] std::optional<QString> vaultPath() const;
    // None without a file vault.
    [[nodiscard]] std::optional<ledra::VaultStorageMode> vaultStorageMode() const;
    [[nodiscard]] const std::optional<QDateTime>& lastSeenVaultModificationDate() const {
        return m_lastSeenVaultModificationDate;
    }

    // Makes the vault current: the previous one's observations stop and its lists empty, the path is
    // remembered for the next start, the observations start, the tags are loaded, the history is
    // cleared and, when nothing is selected, home is.
    void attachVault(std::unique_ptr<ledra::LedraVault> vault);
    // Opens (creating when missing) and attaches the vault at the path; on failure keeps the open
    // vault and sets errorMessage to "Could not open vault: " and the reason.
    void openVault(const QString& path);
    void createVault(const QString& path);
    // Opens the current vault file again.
    void reloadVault();
    // Copies the vault with its attachments into the Cloud Drive folder or the local vault folder,
    // then continues with the copy.
    void moveVault(bool toCloud);
    // A rolling backup beside the vault, keeping as many as the preference says, copied off the GUI
    // thread; the toast names the file, a failure goes to errorMessage. While one runs another
    // request does nothing; the vault going or the application quitting stops it, quietly.
    void createBackupNow();
    // Restore from Backup…: puts the backup at `backupPath` in place of the open file vault. Off the
    // GUI thread, while the vault stays open, the backup is copied beside the vault and checked and
    // a backup of the vault as it is now is made; only then is the vault closed, the copy put in
    // place in one rename and the restored vault opened, with the toast "Vault restored from
    // <backup>. The vault as it was is in <backup made first>.". A file that cannot be restored,
    // or any failure on the way, leaves the vault as it was (opened again if it had been closed)
    // and says why in errorMessage. Nothing for a vault in memory or read-only, or while a restore
    // runs.
    void restoreBackup(const QString& backupPath);
    [[nodiscard]] bool isRestoring() const { return m_restoring; }
    // A restore can be asked for: a writable file vault is open and no restore runs.
    [[nodiscard]] bool canRestoreBackup() const;
    // Back Up Now is copying the vault: how far, 0 to 100; none while it is not.
    [[nodiscard]] std::optional<int> backupProgress() const { return m_backupProgress; }
    [[nodiscard]] bool isBackingUp() const { return m_backupProgress.has_value(); }
    // The backup made at launch is still being copied.
    [[nodiscard]] bool isLaunchBackupRunning() const { return m_launchBackup != nullptr; }
    // Folds the write-ahead log into the vault file, so the file alone is complete while the
    // application is in the background or gone.
    void checkpointVault();
    // The stop every network job and the vault's background copies take. It is requested as the
    // application quits (prepareToQuit) and before the vault goes, so that no such job holds the
    // exit or the change for longer than one request's abandon or one block of a copy; the next
    // vault gets a new one.
    [[nodiscard]] std::stop_token workStop() const { return m_workStop.get_token(); }
    // Before the event loop returns: stops the jobs of workStop(), then folds the log into the
    // vault file (which the launch backup would otherwise hold up for its whole copy).
    void prepareToQuit();
    // Back in the foreground: a vault in the Cloud Drive folder whose file changed more than two
    // seconds after we last saw it was synced from elsewhere and is opened again.
    void handleApplicationActivated();

    // Opens the attachment's file in its default application, or shows the folder that holds it.
    // Without a vault nothing happens; a file that is not there, or one that may not be opened
    // (a program, a script), is said in errorMessage.
    void openAttachmentInPreview(const ledra::DocumentAttachment& attachment);
    void revealAttachmentInFinder(const ledra::DocumentAttachment& attachment);
    // Opens the transaction's newest attachment as openAttachmentInPreview does. Without a vault or
    // without an attachment nothing happens; a database failure is said in errorMessage.
    void openLatestAttachment(const QString& transactionId);
    // The same for a recurring series' newest bill document.
    void openLatestSeriesAttachment(const QString& recurringSeriesId);

    // Exports the register of an account in accountSummaries (any other id: nothing) as a statement
    // file: asks where, titled "Export <name> as <format>" and proposing the account's name ("/"
    // made "-") with the format's extension, writes the text as UTF-8 and shows "Exported <file
    // name>". An existing file is replaced only once the whole text is written. A failure sets
    // errorMessage to "Export failed: " and the reason.
    void exportRegisterPanel(const QString& accountId, ledra::StatementFormat format);
    // The desktop's save panel unless replaced (tests answer it themselves).
    void setSavePanel(SavePanel panel);
    // Hands a web address to the browser; one that may not be opened, or that the desktop does not
    // take, is said in errorMessage.
    void openWebAddress(const QUrl& address);

    // MARK: Live lists

    // Replaces every observation of the open vault (with the current includeClosedAccounts); does
    // nothing without a vault.
    void startObservations();
    // In sort order, then name; closed accounts only when includeClosedAccounts was set when the
    // observations started.
    [[nodiscard]] const std::vector<ledra::AccountSummary>& accountSummaries() const { return m_accountSummaries; }
    [[nodiscard]] bool includeClosedAccounts() const { return m_includeClosedAccounts; }
    // Takes effect when the observations restart.
    void setIncludeClosedAccounts(bool include);
    // The summary of the selected account; none for other destinations and unknown ids.
    [[nodiscard]] std::optional<ledra::AccountSummary> selectedAccountSummary() const;
    // In tree order, hidden categories left out.
    [[nodiscard]] const std::vector<ledra::CategoryDisplayItem>& categories() const { return m_categories; }
    // Loaded at attach, not observed: the tags manager replaces it after a change.
    [[nodiscard]] const std::vector<ledra::Classification>& classifications() const { return m_classifications; }
    void setClassifications(std::vector<ledra::Classification> classifications);
    // The transactions and the recurring series that have at least one attachment.
    [[nodiscard]] const QSet<QString>& attachedTransactionIds() const { return m_attachedTransactionIds; }
    [[nodiscard]] const QSet<QString>& attachedSeriesIds() const { return m_attachedSeriesIds; }

    // The live lists of one feature (the import queue's counts, the expense snapshot), started and
    // stopped with the shared ones. The feature state must have been added.
    template <typename Feature> [[nodiscard]] Feature& feature() const {
        for (const auto& state : m_featureStates)
            if (auto* found = dynamic_cast<Feature*>(state.get())) return *found;
        Q_ASSERT_X(false, "AppState::feature", "no such feature state was added");
        std::abort();
    }
    // Adds a feature's state; it starts at once when a vault is open. See FeatureState.
    template <typename Feature> Feature& addFeatureState() {
        auto* added = new Feature(*this);
        m_featureStates.emplace_back(added);
        if (m_vault) added->start(*m_vault);
        return *added;
    }

    // Navigation. Moving from one destination to a different one (not by back or forward) puts the
    // old one on the back history, keeping the 25 newest, and empties the forward history; moving
    // from or to none, or to the same destination, leaves the history alone.
    [[nodiscard]] const std::optional<SidebarDestination>& selection() const { return m_selection; }
    void setSelection(std::optional<SidebarDestination> destination);
    [[nodiscard]] bool canGoBack() const { return !m_backHistory.empty(); }
    [[nodiscard]] bool canGoForward() const { return !m_forwardHistory.empty(); }
    // Oldest first; the last entry is where goBack() / goForward() goes.
    [[nodiscard]] const std::deque<SidebarDestination>& backHistory() const { return m_backHistory; }
    [[nodiscard]] const std::deque<SidebarDestination>& forwardHistory() const { return m_forwardHistory; }
    void goBack();
    void goForward();
    // A line the register of its account should select and scroll to once it shows it (a search
    // result that was opened); the register clears it when done.
    [[nodiscard]] const std::optional<QString>& revealedTransactionId() const { return m_revealedTransactionId; }
    void setRevealedTransactionId(std::optional<QString> transactionId);
    void clearHistory();

    // MARK: Application-wide sheets

    // Asks the main window for the sheet, with what it needs to open. A sheet already wanted stays
    // as it was asked for; a sheet that needs a vault is not wanted while none is open. The
    // reconciliation wizard needs an account on screen as well: without one errorMessage says so
    // rather than an empty wizard opening.
    void requestSheet(AppSheet sheet, SheetPayload payload = {});
    // The sheet closed, or is no longer wanted; the main window takes it down.
    void dismissSheet(AppSheet sheet);
    [[nodiscard]] bool isShowing(AppSheet sheet) const;
    // What the request handed the sheet; none while it is not wanted.
    [[nodiscard]] std::optional<SheetPayload> sheetPayload(AppSheet sheet) const;
    // The wanted sheets, oldest request first: each one opens above those before it.
    [[nodiscard]] std::vector<AppSheet> requestedSheets() const;

    // The New Transaction command: selects the first account when no account is selected, then
    // raises the flag that the register of the selected account answers by opening its editor (and
    // lowering it); it asks that screen, not the window, so it is no AppSheet. When no register
    // can answer - no account at all, or the account shows a portfolio - the flag stays down, and
    // it is lowered when the user leaves for somewhere without a register, so the editor never
    // pops up later by surprise.
    void triggerNewTransaction();
    [[nodiscard]] bool showingNewTransactionSheet() const { return m_showingNewTransactionSheet; }
    void setShowingNewTransactionSheet(bool showing);
    // Whether the selection is an account whose screen is a register.
    [[nodiscard]] bool selectionShowsRegister() const;

    // After an account was deleted: the window leaves it (for All Accounts) when it was selected,
    // back and forward no longer lead to it, and its editor closes.
    void handleAccountDeleted(const QString& accountId);

    // The agreement sheet's two answers. Accepting stores the version and closes the sheet;
    // declining closes it and asks the application to quit.
    void acceptAgreement();
    void declineAgreement();
    // The agreement says what the network is used for, so nothing goes to the network (no look-up,
    // no connection) before it is accepted: the launch's quote refresh and update check wait for
    // acceptAgreement(), and so do the news feeds (agreementAccepted()).
    [[nodiscard]] bool hasAcceptedAgreement() const;

    // For work that reads much of the vault and that the first screen does not show (the launch
    // backup, the count of unreadable rows): runs `action` once, on this thread, when the vault just
    // opened has delivered its balances, or a second from now, whichever comes first, so that it
    // does not compete with the first screen's reads. Never once that vault starts to go, nor once
    // `context` is destroyed.
    void afterFirstReads(QObject& context, std::function<void()> action);

    // Shows the text at once in place of any toast. Undo is offered only when allowUndo is set and
    // there is a batch to undo. After 3.5 s (8 s with allowUndo) the toast goes, if it still shows
    // the same text.
    void showToast(const QString& text, bool allowUndo = false);
    [[nodiscard]] const std::optional<QString>& toastMessage() const { return m_toastMessage; }
    [[nodiscard]] bool toastShowsUndo() const { return m_toastShowsUndo; }
    void clearToast();

    // While set, the main window shows it in the "Notice" alert, whose OK clears it.
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message);

    // Newest last, at most 10.
    [[nodiscard]] const std::deque<ledra::AutoCategorizationUndoBatch>& bulkUndoStack() const {
        return m_bulkUndoStack;
    }
    // A batch that restores nothing (no transaction, no created rule) is ignored; beyond 10 batches the oldest goes.
    void pushBulkUndo(const ledra::AutoCategorizationUndoBatch& batch);
    // Undoes the newest batch through the import service: "Restored N transactions" on success;
    // on failure the batch goes back on the stack and errorMessage says why.
    void undoLastAutoCategorization();

    [[nodiscard]] bool isCheckingForUpdates() const { return m_isCheckingForUpdates; }
    // None until the first check finishes; kept while a later check runs.
    [[nodiscard]] const std::optional<UpdateCheckOutcome>& updateCheckOutcome() const { return m_updateCheckOutcome; }
    // A check the user asked for shows the update sheet at once and again with the result; the
    // start-up check shows it only for a newer version the user has not skipped, and never over the
    // agreement or the setup wizard. While a check runs, another user request only shows the sheet.
    void checkForUpdates(bool userInitiated);
    // The quote service's chart endpoint from the preferences.
    [[nodiscard]] QUrl quoteChartEndpoint() const;
    // The tax year up to which tables are installed: the newest installed schedule's year, but never
    // below the built-in tables' year.
    [[nodiscard]] static int maxInstalledTaxYear(std::optional<int> newestScheduleYear);

Q_SIGNALS:
    // The open vault is about to be released (another one replaces it, or this object goes): work
    // still running on it must end now, while it exists.
    void vaultAboutToChange();
    void vaultChanged();
    void displayNameChanged();
    void accountSummariesChanged();
    void includeClosedAccountsChanged();
    void selectedAccountSummaryChanged();
    void categoriesChanged();
    void classificationsChanged();
    void attachedTransactionIdsChanged();
    void attachedSeriesIdsChanged();
    void selectionChanged();
    void revealedTransactionIdChanged();
    void historyChanged();
    // A sheet became wanted; it was not before.
    void sheetRequested(quillfen::AppSheet sheet);
    // A wanted sheet no longer is: it closed, or its vault went.
    void sheetDismissed(quillfen::AppSheet sheet);
    void showingNewTransactionSheetChanged();
    // New Transaction while an investment account's portfolio is shown: that screen records a trade.
    void newTradeRequested();
    void toastChanged();
    void errorMessageChanged();
    void bulkUndoStackChanged();
    void isCheckingForUpdatesChanged();
    void updateCheckOutcomeChanged();
    // The user declined the agreement: the application must end.
    void quitRequested();
    // Back Up Now started, moved on or ended (backupProgress()).
    void backupProgressChanged();
    void restoringChanged();
    // The jobs of workStop() are asked to end: the application quits or the vault is about to go.
    void workStopRequested();

    // The user accepted the agreement just now: the network may be used from here on.
    void agreementAccepted();

private:
    // Requests workStop() and says so.
    void stopWork();
    // The first half of attachVault(): everything built on the open vault lets go of it, and it is
    // closed. Returns whether there was one.
    bool releaseVault();
    // The restore's second half, on this thread, once its copy is ready.
    void finishRestore(ledra::VaultBackups::PreparedRestore prepared, const QString& backupName,
                       const QString& safetyBackup);
    // The launch's network work, as the preferences ask: the quote refresh and the update check.
    void startLaunchNetworkWork();
    // Refreshes every security's prices over "1mo" in the background; the outcome is not shown.
    void startLaunchQuoteRefresh();
    // The launch backup, started once the first balances have arrived.
    void scheduleLaunchBackup();
    void startLaunchBackup();
    // Asks for the onboarding wizard when the open vault has never been set up and holds no account.
    void promptOnboardingIfNeeded();
    [[nodiscard]] QString startupVaultPath() const;
    void openLatestAttachmentOf(const ledra::AttachmentOwner& owner);
    void openAndAttach(const QString& path, const QString& failurePrefix);
    // Opens the vault with `open` (given whether to open it read-only); one that another process
    // holds is offered read-only, and none is returned when the user leaves it closed. Other
    // failures pass.
    [[nodiscard]] std::unique_ptr<ledra::LedraVault>
    openOfferingReadOnly(const std::function<std::unique_ptr<ledra::LedraVault>(bool readOnly)>& open);
    void cancelObservations();
    void clearLiveLists();
    void recordVaultModificationDate();
    void setAccountSummaries(const std::vector<ledra::AccountSummary>& summaries);
    void setCategories(const std::vector<ledra::CategoryDisplayItem>& categories);
    void openAttachment(const ledra::DocumentAttachment& attachment, bool revealOnly);
    void setAttachedTransactionIds(const QSet<QString>& ids);
    void setAttachedSeriesIds(const QSet<QString>& ids);
    void notifySelectedAccountSummaryIfChanged(const std::optional<ledra::AccountSummary>& before);
    void applySelection(std::optional<SidebarDestination> destination, bool traversal);
    void traverse(std::deque<SidebarDestination>& from, std::deque<SidebarDestination>& to);
    void dismissVaultSheets();
    void finishUpdateCheck(const UpdateCheckOutcome& outcome, bool userInitiated);
    void runUpdateCheckOnNetwork(int maxInstalledTaxYear, std::function<void(const UpdateCheckOutcome&)> finished);

    AppPreferences& m_preferences;
    Scheduler m_schedule;
    UpdateCheckRunner m_runUpdateCheck;
    ExternalOpener m_opener;
    SavePanel m_savePanel;
    InUseQuestion m_askToOpenReadOnly;

    bool m_bootstrapped = false;
    std::stop_source m_workStop;
    std::optional<int> m_backupProgress;
    bool m_restoring = false;
    // The launch backup's job while it runs.
    QPointer<QObject> m_launchBackup;
    std::unique_ptr<ledra::LedraVault> m_vault;
    std::optional<QString> m_vaultName;
    std::optional<QString> m_displayName;
    bool m_isNewVault = false;
    // The vault was opened read-only although its file can be written: another window has it open.
    bool m_openElsewhere = false;
    std::optional<QDateTime> m_lastSeenVaultModificationDate;
    std::vector<ledra::ObservationToken> m_observations;
    std::vector<ledra::AccountSummary> m_accountSummaries;
    bool m_includeClosedAccounts = false;
    std::vector<ledra::CategoryDisplayItem> m_categories;
    std::vector<ledra::Classification> m_classifications;
    QSet<QString> m_attachedTransactionIds;
    QSet<QString> m_attachedSeriesIds;
    std::vector<std::unique_ptr<FeatureState>> m_featureStates;

    std::optional<SidebarDestination> m_selection;
    std::optional<QString> m_revealedTransactionId;
    std::deque<SidebarDestination> m_backHistory;
    std::deque<SidebarDestination> m_forwardHistory;

    std::vector<std::pair<AppSheet, SheetPayload>> m_sheetRequests;
    bool m_showingNewTransactionSheet = false;
    QMetaObject::Connection m_newTransactionGuard;

    std::optional<QString> m_toastMessage;
    bool m_toastShowsUndo = false;
    std::optional<QString> m_errorMessage;
    std::deque<ledra::AutoCategorizationUndoBatch> m_bulkUndoStack;

    bool m_isCheckingForUpdates = false;
    std::optional<UpdateCheckOutcome> m_updateCheckOutcome;
};

} // namespace quillfen
