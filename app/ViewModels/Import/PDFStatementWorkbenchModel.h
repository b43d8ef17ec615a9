#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Import/ExtractedStatementRow.h"
#include "Models/Values/LocalDate.h"
#include "Models/Import/ParsedStatement.h"
#include "Models/Import/PDFStatementProfile.h"
#include "Models/Import/StatementAccountStyle.h"
#include "Services/Common/BackgroundTasks.h"
#include "ViewModels/Import/BatchStatementEntry.h"
#include "ViewModels/Common/ConfirmationRequest.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {
class AttachmentService;
class LedraVault;
} // namespace ledra

namespace quillfen {

class AppState;
class DocumentExtractionJob;

// Everything the PDF statement workbench holds and does, without a screen: the batch of statement
// files, their extraction one file at a time off the main thread (cancellable, with progress), the
// detection of account, profile and statement kind, the parser settings that re-read the whole
// batch, the balance check of every statement, the user's row corrections, saved profiles, and the
// staging of the included statements into the review queue (off the main thread, archiving each
// file when asked). The views draw what it says and forward the user's intent.
//
// Entries and rows are addressed by their ids, never by position, so an edit reaches the entry or
// row it was meant for even when the list changed in between; an id that names nothing any more
// changes nothing. Every setter notifies only on a real change. Nothing reaches the vault before
// staging, except saved and deleted profiles.
class PDFStatementWorkbenchModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> selectedEntryId READ selectedEntryId WRITE setSelectedEntryId NOTIFY
                   selectedEntryIdChanged)
    Q_PROPERTY(bool showFlaggedOnly READ showFlaggedOnly WRITE setShowFlaggedOnly NOTIFY showFlaggedOnlyChanged)
    Q_PROPERTY(bool isExtracting READ isExtracting NOTIFY extractionChanged)
    Q_PROPERTY(int extractCompletedCount READ extractCompletedCount NOTIFY extractionChanged)
    Q_PROPERTY(int extractTotalCount READ extractTotalCount NOTIFY extractionChanged)
    Q_PROPERTY(QString extractCurrentFileName READ extractCurrentFileName NOTIFY extractionChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(std::optional<QString> selectedAccountId READ selectedAccountId WRITE setSelectedAccountId NOTIFY
                   selectedAccountIdChanged)
    Q_PROPERTY(bool hasRunningBalanceCol READ hasRunningBalanceCol WRITE setHasRunningBalanceCol NOTIFY
                   parserSettingsChanged)
    Q_PROPERTY(bool invertAllSigns READ invertAllSigns NOTIFY parserSettingsChanged)
    Q_PROPERTY(std::optional<QString> selectedProfileId READ selectedProfileId WRITE setSelectedProfileId NOTIFY
                   selectedProfileIdChanged)
    Q_PROPERTY(QString profileNameToSave READ profileNameToSave WRITE setProfileNameToSave NOTIFY
                   profileNameToSaveChanged)
    Q_PROPERTY(bool showingSaveProfilePopover READ showingSaveProfilePopover WRITE setShowingSaveProfilePopover
                   NOTIFY showingSaveProfilePopoverChanged)
    Q_PROPERTY(int currentPageIndex READ currentPageIndex WRITE setCurrentPageIndex NOTIFY currentPageIndexChanged)
    Q_PROPERTY(int zoomTrigger READ zoomTrigger NOTIFY zoomRequested)
    Q_PROPERTY(int zoomDirection READ zoomDirection NOTIFY zoomRequested)
    Q_PROPERTY(bool archivePDFInVault READ archivePDFInVault WRITE setArchivePDFInVault NOTIFY
                   archivePDFInVaultChanged)
    Q_PROPERTY(bool showingRawTextSheet READ showingRawTextSheet WRITE setShowingRawTextSheet NOTIFY
                   showingRawTextSheetChanged)
    Q_PROPERTY(bool isStaging READ isStaging NOTIFY stagingChanged)

public:
    // What the model reaches outside itself; members left empty get the real thing.
    struct Environment {
        // Runs the staging job; empty: Qt's global thread pool. Tests pass one they run by hand.
        BackgroundTasks::Executor stagingExecutor;
        // Today's date, for the parser's missing years and for rows added by hand; empty: the
        // system clock.
        std::function<ledra::LocalDate()> today;
    };

    // The status a sidebar row shows, the first that applies.
    enum class SidebarStatusKind {
        // The file could not be read: "Error" in red.
        error,
        // The check balances: a green check mark, no text.
        balanced,
        // The check does not balance: "Δ " and the size of the difference, in orange.
        offBalance,
        // Rows but no check (a balance missing): "No bal".
        noBalance,
        // No rows at all: "0 rows" in orange.
        noRows,
    };
    struct SidebarStatus {
        SidebarStatusKind kind = SidebarStatusKind::noRows;
        // Empty for `balanced`, which shows only its symbol.
        QString text;
        bool operator==(const SidebarStatus&) const = default;
    };

    // What the balance cross-check bar of one statement shows.
    enum class BalanceStatusKind {
        // No check: "Enter Opening & Ending balances to verify math".
        missingBalances,
        // "Balanced ($0.00 diff)" in green.
        balanced,
        // "Diff: " and the signed difference in orange, with "Check signs or add missing row".
        offBalance,
    };
    struct BalanceBar {
        // "Opening Balance" / "Ending Balance", or "Prev Balance (Owed)" / "New Balance (Owed)" for
        // the card style.
        QString openingLabel;
        QString endingLabel;
        // The texts of the two fields, as typed.
        QString openingText;
        QString endingText;
        // "Extracted Net (N)" with the number of included rows.
        QString netLabel;
        // The included net activity in US dollars with a plus sign: "+$300.00".
        QString netText;
        // The net is above zero (shown green); zero and below use the primary colour.
        bool netIsPositive = false;
        BalanceStatusKind status = BalanceStatusKind::missingBalances;
        QString statusText;
        // "Check signs or add missing row" when off balance, else empty.
        QString hintText;
        bool operator==(const BalanceBar&) const = default;
    };

    // `onStaged` runs after a successful staging, also when the sheet has closed meanwhile, so it
    // must guard whatever it touches. The vault must be the state's open vault.
    PDFStatementWorkbenchModel(AppState& state, ledra::LedraVault& vault, std::optional<QString> preselectedAccountId,
                               std::vector<QUrl> initialFileURLs, std::function<void()> onStaged = {},
                               Environment environment = {}, QObject* parent = nullptr);
    // Cancels a running extraction; a running staging goes on and still reports.
    ~PDFStatementWorkbenchModel() override;

    // MARK: Lifecycle

    // The sheet appeared: targets the preselected account (else the first open account), loads the
    // saved profiles and starts reading the initial files, if any.
    void start();
    // The sheet is going away: a running extraction is cancelled. A running staging goes on.
    void stop();
    // "Cancel": stops a running extraction and asks the sheet to close (closeRequested); nothing
    // is staged by it.
    void cancel();

    // MARK: Inputs

    [[nodiscard]] const std::optional<QString>& preselectedAccountId() const { return m_preselectedAccountId; }
    [[nodiscard]] const std::vector<QUrl>& initialFileURLs() const { return m_initialFileURLs; }

    // MARK: Sheet state

    // The batch, in file-name order; replaced as a whole at the end of each extraction run.
    [[nodiscard]] const std::vector<BatchStatementEntry>& entries() const { return m_entries; }
    // The entry the user picked; a change reloads the preview (loadPreviewForSelectedEntry).
    [[nodiscard]] const std::optional<QString>& selectedEntryId() const { return m_selectedEntryId; }
    void setSelectedEntryId(std::optional<QString> entryId);
    // The sidebar's "Flagged Only" filter.
    [[nodiscard]] bool showFlaggedOnly() const { return m_showFlaggedOnly; }
    void setShowFlaggedOnly(bool on);
    // A batch is being read: the progress view shows and staging is disabled.
    [[nodiscard]] bool isExtracting() const { return m_isExtracting; }
    // Files finished in the current run, and files in it.
    [[nodiscard]] int extractCompletedCount() const { return m_extractCompletedCount; }
    [[nodiscard]] int extractTotalCount() const { return m_extractTotalCount; }
    // The last path component of the file being read.
    [[nodiscard]] const QString& extractCurrentFileName() const { return m_extractCurrentFileName; }
    // The sheet's one-line failure text (staging, saving or deleting a profile); cleared when a
    // batch or a staging run starts.
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // The target account of the whole batch. Choosing an open account whose kind implies another
    // statement style switches the style, which re-reads the batch.
    [[nodiscard]] const std::optional<QString>& selectedAccountId() const { return m_selectedAccountId; }
    void setSelectedAccountId(std::optional<QString> accountId);
    // How every statement is read and checked; a change re-reads the batch (row edits are lost).
    [[nodiscard]] ledra::StatementAccountStyle accountStyle() const { return m_accountStyle; }
    void setAccountStyle(ledra::StatementAccountStyle style);
    // Bank lines end with a running balance; a change re-reads the batch. Still handed to the
    // parser while the card style hides its checkbox.
    [[nodiscard]] bool hasRunningBalanceCol() const { return m_hasRunningBalanceCol; }
    void setHasRunningBalanceCol(bool on);
    // Every parsed amount negated; set only by a profile and by detection.
    [[nodiscard]] bool invertAllSigns() const { return m_invertAllSigns; }
    // The vault's profiles, by name.
    [[nodiscard]] const std::vector<ledra::PDFStatementProfile>& savedProfiles() const { return m_savedProfiles; }
    // The profile picker; choosing a stored profile applies it, choosing none ("Auto Profile")
    // keeps the current settings.
    [[nodiscard]] const std::optional<QString>& selectedProfileId() const { return m_selectedProfileId; }
    void setSelectedProfileId(std::optional<QString> profileId);
    // The save-profile popover's name field and whether the popover shows.
    [[nodiscard]] const QString& profileNameToSave() const { return m_profileNameToSave; }
    void setProfileNameToSave(const QString& name);
    [[nodiscard]] bool showingSaveProfilePopover() const { return m_showingSaveProfilePopover; }
    void setShowingSaveProfilePopover(bool showing);
    // Zero-based page of the preview; the PDF view writes back the page the user scrolls to.
    [[nodiscard]] int currentPageIndex() const { return m_currentPageIndex; }
    void setCurrentPageIndex(int pageIndex);
    // Raised by one on every zoom request; the PDF view acts once per change.
    [[nodiscard]] int zoomTrigger() const { return m_zoomTrigger; }
    // The last zoom request: -1 out, 0 fit, +1 in.
    [[nodiscard]] int zoomDirection() const { return m_zoomDirection; }
    // Staging attaches each statement file to the vault.
    [[nodiscard]] bool archivePDFInVault() const { return m_archivePDFInVault; }
    void setArchivePDFInVault(bool on);
    // The raw text sheet shows.
    [[nodiscard]] bool showingRawTextSheet() const { return m_showingRawTextSheet; }
    void setShowingRawTextSheet(bool showing);
    // A staging run is under way: the stage button shows a spinner and is disabled.
    [[nodiscard]] bool isStaging() const { return m_isStaging; }
    // Statements done in the current staging run, and statements in it.
    [[nodiscard]] int stagingCompletedCount() const { return m_stagingCompletedCount; }
    [[nodiscard]] int stagingTotalCount() const { return m_stagingTotalCount; }

    // MARK: Derived values (computed on every read)

    // The accounts of the state's summaries that are not closed, in list order.
    [[nodiscard]] std::vector<ledra::Account> openAccounts() const;
    // The open account named by selectedAccountId; none when unset or not an open account.
    [[nodiscard]] std::optional<ledra::Account> selectedAccount() const;
    // The selected entry's position, else 0 for a batch that is not empty, else none.
    [[nodiscard]] std::optional<int> selectedEntryIndex() const;
    // The entry at selectedEntryIndex; null for an empty batch. Valid until the batch changes.
    [[nodiscard]] const BatchStatementEntry* activeEntry() const;
    // The entry with this id; null when none has it. Valid until the batch changes.
    [[nodiscard]] const BatchStatementEntry* entry(const QString& entryId) const;
    // The sidebar's list: every entry, or only the flagged ones while showFlaggedOnly, in batch order.
    [[nodiscard]] std::vector<BatchStatementEntry> displayedBatchEntries() const;
    // Included entries with at least one included row.
    [[nodiscard]] int totalIncludedStatements() const;
    // Included rows of the included entries.
    [[nodiscard]] int totalIncludedTransactions() const;
    // Entries that balance, and entries that are flagged, included or not.
    [[nodiscard]] int balancedStatementCount() const;
    [[nodiscard]] int flaggedStatementCount() const;
    // The style is the card style: balances owed count as negative, labels say "Owed".
    [[nodiscard]] bool isCreditCardStyle() const;
    // The entry is the active one (highlighted in the sidebar).
    [[nodiscard]] bool isActiveEntry(const QString& entryId) const;
    // What the entry's sidebar row shows.
    [[nodiscard]] SidebarStatus sidebarStatus(const BatchStatementEntry& entry) const;
    // What the entry's balance bar shows; none for an unknown id.
    [[nodiscard]] std::optional<BalanceBar> balanceBar(const QString& entryId) const;
    // The row of the entry with that id; none when either is unknown.
    [[nodiscard]] std::optional<ledra::ExtractedStatementRow> row(const QString& entryId, const QString& rowId) const;

    // MARK: Texts

    // "Stage 1 Transaction to Statements to Read", "Stage 40 Transactions (2 Statements)".
    [[nodiscard]] QString stageButtonTitle() const;
    // Entries, an open target account, included rows, and neither extraction nor staging running.
    [[nodiscard]] bool canStage() const;
    // "Archive PDF statement in Vault Attachments" / "Archive all N PDFs in Vault Attachments".
    [[nodiscard]] QString archiveOptionLabel() const;
    // Two files or more show a progress bar and this counting line; fewer a spinner.
    [[nodiscard]] bool showsExtractionCount() const { return m_extractTotalCount >= 2; }
    // "Extracting statement 2 of 5…", the first number never above the total.
    [[nodiscard]] QString extractionProgressText() const;
    // "N Statements" for a batch of two or more; none otherwise.
    [[nodiscard]] std::optional<QString> statementCountBadgeText() const;
    // "Tesseract OCR (Np)" when the active entry was read by OCR; none otherwise.
    [[nodiscard]] std::optional<QString> ocrBadgeText() const;
    // The active entry's file name, or the prompt to choose statements.
    [[nodiscard]] QString headerSubtitle() const;
    // "N Balanced"; "N Flagged" only when something is flagged; "N tx" of the included total.
    [[nodiscard]] QString balancedCountText() const;
    [[nodiscard]] std::optional<QString> flaggedCountText() const;
    [[nodiscard]] QString totalTransactionsText() const;
    // "N tx" for one entry's included rows.
    [[nodiscard]] static QString rowCountText(int count);
    // The account picker's item: the name, and " ••••1234" when the last four digits are known.
    [[nodiscard]] static QString accountMenuLabel(const ledra::Account& account);
    // "p.3" and "Jump PDF viewer to page 3" for a row on the third page.
    [[nodiscard]] static QString pageButtonText(const ledra::ExtractedStatementRow& row);
    [[nodiscard]] static QString pageButtonHelp(const ledra::ExtractedStatementRow& row);
    // "Spatially Extracted Text — " and the active entry's file name; its page texts (empty
    // without an active entry).
    [[nodiscard]] QString rawTextSheetTitle() const;
    [[nodiscard]] QString rawText() const;

    // MARK: Preview

    // The active entry's file; none for an empty batch.
    [[nodiscard]] std::optional<QUrl> activeFileURL() const;
    // The active entry's file is a PDF (extension "pdf" in any letter case); otherwise a picture.
    [[nodiscard]] bool activeEntryIsPDF() const;
    [[nodiscard]] static bool isPDFFile(const QUrl& fileURL);
    // Back to the first page, forgets the page count and tells the views (activePreviewChanged)
    // to open the active entry's file again.
    void loadPreviewForSelectedEntry();
    // The views report the page count of the PDF they opened (0 for a picture or a failed load).
    void setActiveDocumentPageCount(int pageCount);
    [[nodiscard]] int activeDocumentPageCount() const { return m_activeDocumentPageCount; }
    // Page navigation within the reported page count.
    [[nodiscard]] bool showsPageArrows() const { return m_activeDocumentPageCount > 1; }
    [[nodiscard]] bool canGoToPreviousPage() const { return m_currentPageIndex >= 1; }
    [[nodiscard]] bool canGoToNextPage() const { return m_currentPageIndex < m_activeDocumentPageCount - 1; }
    void goToPreviousPage();
    void goToNextPage();
    // "Page 2 of 5" for a PDF of several pages, else "Page 1 of 1".
    [[nodiscard]] QString pageLabel() const;
    // A zoom button: direction -1, 0 (fit) or +1; raises zoomTrigger.
    void requestZoom(int direction);

    // MARK: Batch

    // Starts a new batch from the files (sorted by name as a file browser sorts them), replacing
    // whatever was there and cancelling a run under way. Returns at once; the files are read one
    // after another away from the main thread, and the batch appears when the last is done.
    // Nothing happens while a staging run writes.
    void loadDocuments(const std::vector<QUrl>& fileURLs);
    // "Cancel Extraction": the run stops and publishes nothing; the empty state shows.
    void cancelExtraction();
    // After a run: picks the target account (unless preselected), a matching saved profile or the
    // statement kind, then parses every readable entry. Reports nothing.
    void detectAccountAndParseAll();
    // Parses every readable entry again with the current settings; edits and typed balances go.
    void reparseAllEntries();
    // Takes the profile's style, running-balance and sign settings and its default account (when
    // open), then re-reads the batch; an account of another kind ends with that kind's style.
    void applyProfile(const ledra::PDFStatementProfile& profile);
    // The sidebar checkbox: whether the statement takes part in staging.
    void setEntryIncluded(const QString& entryId, bool included);
    // The balance fields, stored as typed on every keystroke.
    void setOpeningBalanceText(const QString& entryId, const QString& text);
    void setEndingBalanceText(const QString& entryId, const QString& text);
    // "Flip Signs": negates every row of the statement, excluded ones too.
    void flipEntrySigns(const QString& entryId);
    // "Add Row": a "New Transaction" of -10.00 at the top, dated the period end (else today), on
    // the page shown.
    void addBlankRow(const QString& entryId);
    // "Select All" / "None".
    void setAllRowsIncluded(const QString& entryId, bool included);

    // MARK: Rows

    void setRowIncluded(const QString& entryId, const QString& rowId, bool included);
    // Stored exactly as typed; an empty payee is allowed.
    void setRowPayee(const QString& entryId, const QString& rowId, const QString& payee);
    // Stores the amount when the text reads as one; otherwise keeps the previous amount and returns false.
    bool setRowAmountText(const QString& entryId, const QString& rowId, const QString& text);
    // The date a row's date field means, read as every date field reads typed dates (TypedDate):
    // the locale's short date or "YYYY-MM-DD", forming a real calendar day ("2024-02-3" is
    // 3 February 2024; "2024-02-30", "202-01-05" and "2024-0" are nothing).
    [[nodiscard]] static std::optional<ledra::LocalDate> parseRowDate(const QString& text);
    // Stores the date when the text is one (parseRowDate) and returns true; otherwise keeps the
    // previous date. The field keeps the user's text as typed while it has focus: the views show
    // the stored date again only when editing ends.
    bool commitRowDateText(const QString& entryId, const QString& rowId, const QString& text);
    void flipRowSign(const QString& entryId, const QString& rowId);
    void removeRow(const QString& entryId, const QString& rowId);
    // The row's page button: shows the row's page in the preview.
    void jumpToRowPage(const QString& entryId, const QString& rowId);

    // MARK: Staging

    // Stages every included statement with included rows that this batch has not staged yet into
    // the review queue of the open target account, in that account's currency, archiving each
    // file when archivePDFInVault. Runs away from the main thread with progress. On success: the
    // toast, "Statements to Read", onStaged, closeRequested. On failure the statements before the
    // failing one stay staged (and are skipped by the next run), the error line says why and the
    // sheet stays open. Does nothing unless canStage().
    void stageAllIncludedStatements();

    // MARK: Profiles

    // "Save Profile": proposes the active statement's institution and style as the name and opens
    // the popover.
    void beginSaveProfile();
    // The name is not blank (spaces and tabs aside).
    [[nodiscard]] bool canSaveProfile() const;
    // When the typed name (trimmed) is the name of a stored profile other than the selected one,
    // what to ask before saving would replace it; none when saving replaces nothing.
    [[nodiscard]] std::optional<ConfirmationRequest> profileReplaceConfirmation() const;
    // The popover's "Save": stores the current settings under the typed name, reloads and selects
    // the profile, and closes the popover. A save that would replace another profile is refused
    // (returns false, nothing changes) unless replaceConfirmed. A failure goes to errorMessage.
    bool saveProfile(bool replaceConfirmed = false);
    // Deletes the stored profile; the picker falls back to "Auto Profile" when it was selected.
    void deleteProfile(const QString& profileId);
    // Reads the saved profiles again.
    void reloadProfiles();

    // MARK: Helpers

    // File names as a file browser orders them: letter case ignored, runs of digits by value
    // ("Statement 2" before "Statement 10"). Negative, zero or positive.
    [[nodiscard]] static int compareFileNames(const QString& a, const QString& b);
    // The statement style an account of that type is read with: card for credit cards and lines of
    // credit, bank for every other type.
    [[nodiscard]] static ledra::StatementAccountStyle impliedStyle(ledra::AccountType type);
    // What staging hands the import service for one entry: its included rows, signed for the style,
    // in the target account's currency.
    [[nodiscard]] static ledra::ParsedStatement stagingStatement(const BatchStatementEntry& entry, bool isCreditCard,
                                                                 const ledra::Account& account);

Q_SIGNALS:
    // The batch was replaced or re-read as a whole.
    void entriesChanged();
    // Fields of one entry changed (inclusion, balance texts, its rows).
    void entryChanged(const QString& entryId);
    // The row list of one entry was replaced, added to or shortened.
    void rowsReset(const QString& entryId);
    // One row's fields changed.
    void rowChanged(const QString& entryId, const QString& rowId);
    // Any derived value may have changed (counts, flags, active entry, displayed list, texts).
    void batchViewChanged();
    void selectedEntryIdChanged();
    void showFlaggedOnlyChanged();
    // isExtracting, the counts or the current file name changed.
    void extractionChanged();
    void errorMessageChanged();
    void selectedAccountIdChanged();
    // The state's account list changed.
    void openAccountsChanged();
    void accountStyleChanged();
    // hasRunningBalanceCol or invertAllSigns changed.
    void parserSettingsChanged();
    void savedProfilesChanged();
    void selectedProfileIdChanged();
    void profileNameToSaveChanged();
    void showingSaveProfilePopoverChanged();
    void currentPageIndexChanged();
    // zoomTrigger was raised (zoomDirection says which way).
    void zoomRequested();
    // Another entry became active (or the batch emptied): open its file for the preview.
    void activePreviewChanged();
    void activeDocumentPageCountChanged();
    void archivePDFInVaultChanged();
    void showingRawTextSheetChanged();
    // isStaging or the staging counts changed.
    void stagingChanged();
    // The sheet should close: after "Cancel" and after a successful staging.
    void closeRequested();

private:
    struct StagingPayload;
    struct StagingOutcome;

    void setErrorMessage(std::optional<QString> message);
    void setExtracting(bool extracting);
    void setStaging(bool staging);
    void setAccountIdQuietly(std::optional<QString> accountId);
    void setStyleQuietly(ledra::StatementAccountStyle style);
    void setParserSettingsQuietly(bool hasRunningBalanceCol, bool invertAllSigns);
    void setSelectedProfileIdQuietly(std::optional<QString> profileId);
    [[nodiscard]] ledra::LocalDate today() const;
    [[nodiscard]] BatchStatementEntry* mutableEntry(const QString& entryId);
    [[nodiscard]] ledra::ExtractedStatementRow* mutableRow(const QString& entryId, const QString& rowId);
    void notifyEntry(const QString& entryId);
    void notifyRow(const QString& entryId, const QString& rowId);
    void notifyRows(const QString& entryId);
    void discardRun();
    void cutLooseJob();
    void setStagingProgress(quint64 generation, int completed);
    void readNextFile();
    void fileFinished();
    void finishRun();
    void recordStaging(const StagingOutcome& outcome);
    [[nodiscard]] static bool archiveStatementFile(ledra::AttachmentService& attachments, const StagingPayload& payload);
    [[nodiscard]] QString stagingToast() const;
    [[nodiscard]] static QString stagingToastText(int stagedItems, int statements, int matched, int duplicates,
                                                  const std::vector<QString>& unarchivedFileNames);
    // A fresh upper-case UUID, for entries, added rows and profiles.
    [[nodiscard]] static QString newEntityId();

    AppState& m_state;
    ledra::LedraVault* m_vault;
    const std::optional<QString> m_preselectedAccountId;
    const std::vector<QUrl> m_initialFileURLs;
    const std::function<void()> m_onStaged;
    const std::function<ledra::LocalDate()> m_today;

    std::vector<BatchStatementEntry> m_entries;
    std::optional<QString> m_selectedEntryId;
    bool m_showFlaggedOnly = false;
    bool m_isExtracting = false;
    int m_extractCompletedCount = 0;
    int m_extractTotalCount = 0;
    QString m_extractCurrentFileName;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_selectedAccountId;
    ledra::StatementAccountStyle m_accountStyle = ledra::StatementAccountStyle::checkingOrSavings;
    bool m_hasRunningBalanceCol = true;
    bool m_invertAllSigns = false;
    std::vector<ledra::PDFStatementProfile> m_savedProfiles;
    std::optional<QString> m_selectedProfileId;
    QString m_profileNameToSave;
    bool m_showingSaveProfilePopover = false;
    int m_currentPageIndex = 0;
    int m_zoomTrigger = 0;
    int m_zoomDirection = 0;
    int m_activeDocumentPageCount = 0;
    bool m_archivePDFInVault = true;
    bool m_showingRawTextSheet = false;
    bool m_isStaging = false;
    int m_stagingCompletedCount = 0;
    int m_stagingTotalCount = 0;

    // The extraction run: its sorted files, the entries read so far (published only at the end)
    // and the job reading the current file. A cancelled run's job is cut loose and deletes itself.
    std::vector<QUrl> m_runFiles;
    std::vector<BatchStatementEntry> m_runEntries;
    QPointer<DocumentExtractionJob> m_job;

    // Raised by every new batch: a staging run of an earlier batch marks and counts nothing in it.
    quint64 m_batchGeneration = 0;
    // What the staging runs of this batch stored so far, for the toast of the run that completes.
    int m_stagedItemCount = 0;
    int m_stagedStatementCount = 0;
    int m_matchedCount = 0;
    int m_duplicateCount = 0;
    std::vector<QString> m_unarchivedFileNames;

    // Each staging run's job lives with the state, not with this model: closing the sheet lets it
    // finish and report, and only a change of vault waits for it and starts no more.
    BackgroundTasks::Executor m_stagingExecutor;
};

void PrintTo(const PDFStatementWorkbenchModel::SidebarStatus& status, std::ostream* out);
void PrintTo(const PDFStatementWorkbenchModel::BalanceBar& bar, std::ostream* out);

} // namespace quillfen
