/*
 * Turns a batch of statement files into editable transaction rows and sends the chosen ones to the
 * vault's import service. Files are read one after another by extraction jobs into a pending list;
 * once the last one has answered, the list becomes the batch, an account, style and profile are
 * worked out from the first readable file, and the entries are parsed from their stored pages.
 * Changing the style or column settings parses again from those pages, which replaces the user's
 * row edits. Staging works on a copied snapshot in a background run owned by the application
 * state, so it can finish after the sheet has closed. A generation number, raised with each new
 * batch, keeps results of an earlier batch out of the present one.
 */
#include "ViewModels/PDFStatementWorkbenchModel.h"

#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "ImportExport/PDFStatementParser.h"
#include "Models/AccountSummary.h"
#include "Models/MoneyAmount.h"
#include "Models/RecordPrinter.h"
#include "Persistence/LedraVault.h"
#include "Services/AttachmentService.h"
#include "Services/DocumentExtractionJob.h"
#include "Services/ImportService.h"
#include "ViewModels/ErrorDescription.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <utility>

namespace quillfen {

namespace {

const QString kUSD = QStringLiteral("USD");

// Adds an "s" unless the count is exactly 1, so 0 gives "0 items", 1 gives "1 item" and 3 gives "3
// items". Nouns with another plural do not fit.
QString plural(qint64 count, const char* singular) {
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(singular), count == 1 ? "" : "s");
}

// Shared by suitsStyle and impliedStyle, so matching an account to a statement and choosing the
// style for an account agree on what a card is.
bool isCardType(ledra::AccountType type) {
    return type == ledra::AccountType::creditCard || type == ledra::AccountType::lineOfCredit;
}

// The account kind that suits a statement of the detected style: cards and lines of credit for
// card statements, checking and savings for everything else.
bool suitsStyle(ledra::AccountType type, ledra::StatementAccountStyle style) {
    // Whatever is not the credit card style, the automatic one included, ends up at the checking
    // and savings test.
    if (style == ledra::StatementAccountStyle::creditCard) return isCardType(type);
    return type == ledra::AccountType::checking || type == ledra::AccountType::savings;
}

// A balance the parser did not find becomes an empty field for the user to fill in.
QString editText(const std::optional<ledra::MoneyAmount>& amount) {
    return amount ? amount->plainEditString() : QString();
}

// One run of digits or of anything else.
struct NamePiece {
    // A view into the name that was split, so that string has to outlive the piece.
    QStringView text;
    bool isNumber = false;
};

// Splits a name where digits and other characters meet: "stmt10.pdf" becomes "stmt", "10" and
// ".pdf". An empty name gives no pieces.
std::vector<NamePiece> namePieces(QStringView name) {
    std::vector<NamePiece> pieces;
    qsizetype start = 0;
    while (start < name.size()) {
        const bool digits = name[start].isDigit();
        // Starting one past `start` means a pass takes at least one character, so the outer loop
        // ends.
        qsizetype end = start + 1;
        while (end < name.size() && name[end].isDigit() == digits)
            ++end;
        pieces.push_back({name.mid(start, end - start), digits});
        start = end;
    }
    return pieces;
}

// Works on the digits as text, so a run too long for an integer type still compares correctly.
int compareNumbers(QStringView a, QStringView b) {
    // By value: leading zeros aside, a longer run is the larger number.
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    // The size test leaves one digit standing: "000" shrinks to "0", not to an empty view.
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    // "007" against "12" is now "7" against "12": one digit against two, so the first is smaller.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // With equal lengths the first differing digit decides, as it does for the numbers: "12" sorts
    // before "15".
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

// One statement as it stood when staging was started, held by value so that the worker thread does
// not touch m_entries. The entry id leads the result back to its entry afterwards.
struct PDFStatementWorkbenchModel::StagingPayload {
    QString entryId;
    QString fileName;
    QUrl fileURL;
    ledra::ParsedStatement statement;
    QString extractedText;
};

// One staging run's job, kept by the state so that it outlives the sheet. When the vault is about
// to go it waits for a job already running and drops one not yet started; it goes itself once its
// result is delivered.
class StagingRun : public QObject {
public:
    // Owned by the state and not by the model; a run that was a child of the model would be
    // destroyed with the sheet.
    StagingRun(AppState& state, BackgroundTasks::Executor executor)
        : QObject(&state), m_tasks(*this, std::move(executor)) {
        // The job uses raw pointers to services of the vault, so it has to be finished or dropped
        // while this signal is being handled, before the vault is gone.
        connect(&state, &AppState::vaultAboutToChange, this, [this] { m_tasks.shutdown(); });
    }
    BackgroundTasks& tasks() { return m_tasks; }

private:
    BackgroundTasks m_tasks;
};

// What one run achieved, which may be partial: if the second of three statements fails,
// stagedEntryIds holds the first one's id and `failure` holds the message.
struct PDFStatementWorkbenchModel::StagingOutcome {
    quint64 generation = 0;
    // The entries whose statement reached the review queue, in batch order.
    std::vector<QString> stagedEntryIds;
    int stagedItems = 0;
    int matched = 0;
    int duplicates = 0;
    // Statements that were staged but whose file could not be stored as an attachment. This does
    // not stop the run and is reported in the toast.
    std::vector<QString> unarchivedFileNames;
    // The sentence of the statement that could not be staged; the run stopped there.
    std::optional<QString> failure;
};

// Stores its arguments and connects to the state; choosing the account, loading profiles and
// reading files wait for start(). An empty `environment.today` is allowed, as today() then falls
// back to the real date.
PDFStatementWorkbenchModel::PDFStatementWorkbenchModel(AppState& state, ledra::LedraVault& vault,
                                                       std::optional<QString> preselectedAccountId,
                                                       std::vector<QUrl> initialFileURLs,
                                                       std::function<void()> onStaged, Environment environment,
                                                       QObject* parent)
    : QObject(parent), m_state(state), m_vault(&vault), m_preselectedAccountId(std::move(preselectedAccountId)),
      m_initialFileURLs(std::move(initialFileURLs)), m_onStaged(std::move(onStaged)),
      m_today(std::move(environment.today)), m_stagingExecutor(std::move(environment.stagingExecutor)) {
    // The selected account may have been closed by the change, which alters canStage() as well as
    // the account menu, hence both signals.
    connect(&m_state, &AppState::accountSummariesChanged, this, [this] {
        Q_EMIT openAccountsChanged();
        Q_EMIT batchViewChanged();
    });
    // The vault this model reads and writes is going (a staging run waits for its job itself).
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] {
        cancelExtraction();
        // A null vault is the mark that canStage, saveProfile, deleteProfile and reloadProfiles
        // test before they use it.
        m_vault = nullptr;
        Q_EMIT batchViewChanged();
    });
}

// A running extraction job is a child of this object and would be destroyed in the middle of a
// file, so it is detached first. A staging run belongs to the state and carries on.
PDFStatementWorkbenchModel::~PDFStatementWorkbenchModel() { cutLooseJob(); }

// MARK: Lifecycle

void PDFStatementWorkbenchModel::start() {
    // Without a preselected account the first open one is taken; with no open account the
    // selection stays empty. The quiet setter suffices here, as there are no entries to parse yet.
    std::optional<QString> target = m_preselectedAccountId;
    if (!target) {
        const std::vector<ledra::Account> accounts = openAccounts();
        if (!accounts.empty()) target = accounts.front().id;
    }
    setAccountIdQuietly(target);
    // Needed before the documents are loaded, because detectAccountAndParseAll looks for a
    // matching profile in this list.
    reloadProfiles();
    if (!m_initialFileURLs.empty()) loadDocuments(m_initialFileURLs);
}

// Ends the reading of files; a staging run under way is left to finish.
void PDFStatementWorkbenchModel::stop() { cancelExtraction(); }

void PDFStatementWorkbenchModel::cancel() {
    cancelExtraction();
    Q_EMIT closeRequested();
}

// MARK: Sheet state

void PDFStatementWorkbenchModel::setSelectedEntryId(std::optional<QString> entryId) {
    // An unchanged value returns before any signal, so a view that writes back the value it was
    // just told causes no further round. The setters below do the same.
    if (entryId == m_selectedEntryId) return;
    m_selectedEntryId = std::move(entryId);
    Q_EMIT selectedEntryIdChanged();
    Q_EMIT batchViewChanged();
    // Comes after the new id is stored, since the preview takes its file from the active entry.
    loadPreviewForSelectedEntry();
}

// Narrows what displayedBatchEntries returns. The selection, the totals and staging go on covering
// the whole batch.
void PDFStatementWorkbenchModel::setShowFlaggedOnly(bool on) {
    if (on == m_showFlaggedOnly) return;
    m_showFlaggedOnly = on;
    Q_EMIT showFlaggedOnlyChanged();
    Q_EMIT batchViewChanged();
}

void PDFStatementWorkbenchModel::setSelectedAccountId(std::optional<QString> accountId) {
    if (accountId == m_selectedAccountId) return;
    // Has to come first: selectedAccount() below looks up the id that this stores. An id that
    // matches no open account leaves the style alone.
    setAccountIdQuietly(std::move(accountId));
    // Another kind of account reads its statements in its own style; the same kind keeps the edits.
    if (const std::optional<ledra::Account> account = selectedAccount()) {
        const ledra::StatementAccountStyle implied = impliedStyle(account->type);
        if (implied != m_accountStyle) setAccountStyle(implied);
    }
}

void PDFStatementWorkbenchModel::setAccountStyle(ledra::StatementAccountStyle style) {
    // More than a saving of work: going on would parse again and discard the user's corrections
    // although nothing had changed.
    if (style == m_accountStyle) return;
    setStyleQuietly(style);
    reparseAllEntries();
}

void PDFStatementWorkbenchModel::setHasRunningBalanceCol(bool on) {
    if (on == m_hasRunningBalanceCol) return;
    // The sign setting is passed through as it is, because the setter takes both parser settings
    // together.
    setParserSettingsQuietly(on, m_invertAllSigns);
    reparseAllEntries();
}

void PDFStatementWorkbenchModel::setSelectedProfileId(std::optional<QString> profileId) {
    if (profileId == m_selectedProfileId) return;
    setSelectedProfileIdQuietly(profileId);
    // "Auto Profile" keeps the settings the last profile left.
    if (!profileId) return;
    const auto found = std::find_if(m_savedProfiles.begin(), m_savedProfiles.end(),
                                    [&](const ledra::PDFStatementProfile& p) { return p.id == *profileId; });
    // Passed as a copy, because applyProfile emits signals, and a slot that reloaded the profiles
    // would replace the vector `found` points into.
    if (found != m_savedProfiles.end()) applyProfile(ledra::PDFStatementProfile(*found));
}

void PDFStatementWorkbenchModel::setProfileNameToSave(const QString& name) {
    if (name == m_profileNameToSave) return;
    m_profileNameToSave = name;
    Q_EMIT profileNameToSaveChanged();
}

void PDFStatementWorkbenchModel::setShowingSaveProfilePopover(bool showing) {
    if (showing == m_showingSaveProfilePopover) return;
    m_showingSaveProfilePopover = showing;
    Q_EMIT showingSaveProfilePopoverChanged();
}

void PDFStatementWorkbenchModel::setCurrentPageIndex(int pageIndex) {
    // Only the lower end is limited here. The page count may still be unknown (0), so goToNextPage
    // applies the upper limit itself.
    pageIndex = std::max(pageIndex, 0);
    if (pageIndex == m_currentPageIndex) return;
    m_currentPageIndex = pageIndex;
    Q_EMIT currentPageIndexChanged();
}

void PDFStatementWorkbenchModel::setArchivePDFInVault(bool on) {
    if (on == m_archivePDFInVault) return;
    m_archivePDFInVault = on;
    Q_EMIT archivePDFInVaultChanged();
}

void PDFStatementWorkbenchModel::setShowingRawTextSheet(bool showing) {
    if (showing == m_showingRawTextSheet) return;
    m_showingRawTextSheet = showing;
    Q_EMIT showingRawTextSheetChanged();
}

// MARK: Derived values

std::vector<ledra::Account> PDFStatementWorkbenchModel::openAccounts() const {
    // Keeps the order of the account summaries, which matters because start() and the account
    // detection take the first fitting account.
    std::vector<ledra::Account> accounts;
    for (const ledra::AccountSummary& summary : m_state.accountSummaries())
        if (!summary.account.isClosed) accounts.push_back(summary.account);
    return accounts;
}

// An account closed in the meantime yields nothing although its id is still selected, and that is
// what makes canStage() refuse it.
std::optional<ledra::Account> PDFStatementWorkbenchModel::selectedAccount() const {
    if (!m_selectedAccountId) return std::nullopt;
    for (const ledra::AccountSummary& summary : m_state.accountSummaries())
        if (!summary.account.isClosed && summary.account.id == *m_selectedAccountId) return summary.account;
    return std::nullopt;
}

// Falls back to the first entry when nothing is selected or the selected id is no longer in the
// batch, so the result is empty only for an empty batch.
std::optional<int> PDFStatementWorkbenchModel::selectedEntryIndex() const {
    if (m_selectedEntryId)
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].id == *m_selectedEntryId) return static_cast<int>(i);
    if (!m_entries.empty()) return 0;
    return std::nullopt;
}

// The pointer leads into m_entries and must not be kept across a change of that vector.
const BatchStatementEntry* PDFStatementWorkbenchModel::activeEntry() const {
    const std::optional<int> index = selectedEntryIndex();
    return index ? &m_entries[static_cast<size_t>(*index)] : nullptr;
}

// Strict lookup: unlike activeEntry() it has no fallback, so an edit or a balance bar for an
// unknown id does not land on the first entry.
const BatchStatementEntry* PDFStatementWorkbenchModel::entry(const QString& entryId) const {
    for (const BatchStatementEntry& candidate : m_entries)
        if (candidate.id == entryId) return &candidate;
    return nullptr;
}

// Returns copies, so changing them does not change the batch. Which entries count as flagged
// depends on the current style, as the balance check differs for cards.
std::vector<BatchStatementEntry> PDFStatementWorkbenchModel::displayedBatchEntries() const {
    if (!m_showFlaggedOnly) return m_entries;
    std::vector<BatchStatementEntry> flagged;
    const bool card = isCreditCardStyle();
    for (const BatchStatementEntry& candidate : m_entries)
        if (candidate.isFlagged(card)) flagged.push_back(candidate);
    return flagged;
}

// Does not test isStaged, which canStage and stageAllIncludedStatements check separately.
int PDFStatementWorkbenchModel::totalIncludedStatements() const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const BatchStatementEntry& e) { return e.isStageable(); }));
}

// An excluded statement adds nothing, whatever its rows say: one included statement with 12
// included rows and an excluded one with 5 give 12.
int PDFStatementWorkbenchModel::totalIncludedTransactions() const {
    int total = 0;
    for (const BatchStatementEntry& candidate : m_entries)
        if (candidate.isIncluded) total += candidate.includedRowCount();
    return total;
}

int PDFStatementWorkbenchModel::balancedStatementCount() const {
    const bool card = isCreditCardStyle();
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [card](const BatchStatementEntry& e) { return e.isBalanced(card); }));
}

int PDFStatementWorkbenchModel::flaggedStatementCount() const {
    const bool card = isCreditCardStyle();
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [card](const BatchStatementEntry& e) { return e.isFlagged(card); }));
}

bool PDFStatementWorkbenchModel::isCreditCardStyle() const {
    return m_accountStyle == ledra::StatementAccountStyle::creditCard;
}

bool PDFStatementWorkbenchModel::isActiveEntry(const QString& entryId) const {
    const BatchStatementEntry* active = activeEntry();
    return active && active->id == entryId;
}

// The order of the tests sets the priority: a read error hides everything else, then the balance
// check speaks if there is one, and the row count decides only when no check is possible.
PDFStatementWorkbenchModel::SidebarStatus
PDFStatementWorkbenchModel::sidebarStatus(const BatchStatementEntry& batchEntry) const {
    if (batchEntry.extractionError) return {SidebarStatusKind::error, QStringLiteral("Error")};
    if (const std::optional<ledra::StatementBalanceCheck> check = batchEntry.balanceCheck(isCreditCardStyle())) {
        if (check->isBalanced()) return {SidebarStatusKind::balanced, {}};
        // A difference beyond the range of amounts has no size to show.
        const QString size = check->discrepancy ? check->discrepancy->magnitude().formatted(kUSD, false, false)
                                                : QStringLiteral("?");
        // Shows the size without its sign, while balanceBar shows the same difference with it.
        return {SidebarStatusKind::offBalance, QStringLiteral("Δ ") + size};
    }
    if (!batchEntry.extracted.rows.empty()) return {SidebarStatusKind::noBalance, QStringLiteral("No bal")};
    return {SidebarStatusKind::noRows, QStringLiteral("0 rows")};
}

// Builds the bar afresh from the entry's present texts and rows, so it is asked for again after an
// edit. An unknown id gives no bar.
std::optional<PDFStatementWorkbenchModel::BalanceBar>
PDFStatementWorkbenchModel::balanceBar(const QString& entryId) const {
    const BatchStatementEntry* shown = entry(entryId);
    if (!shown) return std::nullopt;
    const bool card = isCreditCardStyle();
    BalanceBar bar;
    bar.openingLabel = card ? QStringLiteral("Prev Balance (Owed)") : QStringLiteral("Opening Balance");
    bar.endingLabel = card ? QStringLiteral("New Balance (Owed)") : QStringLiteral("Ending Balance");
    // The balances are shown as typed and not reformatted, so the field does not change under the
    // user's cursor.
    bar.openingText = shown->openingBalanceText;
    bar.endingText = shown->endingBalanceText;
    bar.netLabel = QStringLiteral("Extracted Net (%1)").arg(shown->includedRowCount());
    // An empty sum has no figure to show and becomes "?"; netIsPositive is then false.
    const std::optional<ledra::MoneyAmount> net = shown->extracted.includedNetActivity();
    bar.netText = net ? net->formatted(kUSD, true, false) : QStringLiteral("?");
    bar.netIsPositive = net && net->isPositive();
    const std::optional<ledra::StatementBalanceCheck> check = shown->balanceCheck(card);
    // Tested first because the two branches after it dereference the check.
    if (!check) {
        bar.status = BalanceStatusKind::missingBalances;
        bar.statusText = QStringLiteral("Enter Opening & Ending balances to verify math");
    } else if (check->isBalanced()) {
        bar.status = BalanceStatusKind::balanced;
        bar.statusText = QStringLiteral("Balanced ($0.00 diff)");
    } else {
        bar.status = BalanceStatusKind::offBalance;
        bar.statusText = QStringLiteral("Diff: ") +
                         (check->discrepancy ? check->discrepancy->formatted(kUSD, true, false) : QStringLiteral("?"));
        bar.hintText = QStringLiteral("Check signs or add missing row");
    }
    return bar;
}

// Returns a copy that stays valid when rows are added or removed later; edits go through
// mutableRow instead.
std::optional<ledra::ExtractedStatementRow> PDFStatementWorkbenchModel::row(const QString& entryId,
                                                                            const QString& rowId) const {
    const BatchStatementEntry* owner = entry(entryId);
    if (!owner) return std::nullopt;
    for (const ledra::ExtractedStatementRow& candidate : owner->extracted.rows)
        if (candidate.id == rowId) return candidate;
    return std::nullopt;
}

// MARK: Texts

QString PDFStatementWorkbenchModel::stageButtonTitle() const {
    // With fewer than two files the title names the count alone, such as "Stage 1 Transaction to
    // Statements to Read"; a larger batch reads like "Stage 48 Transactions (3 Statements)".
    const int transactions = totalIncludedTransactions();
    if (m_entries.size() < 2)
        return QStringLiteral("Stage %1 to Statements to Read").arg(plural(transactions, "Transaction"));
    return QStringLiteral("Stage %1 Transactions (%2 Statements)").arg(transactions).arg(totalIncludedStatements());
}

bool PDFStatementWorkbenchModel::canStage() const {
    // A batch still being read would be staged incomplete, and a second run beside the first could
    // stage the same entries twice, as they are marked only when a run reports back.
    if (m_entries.empty() || !m_vault || m_isExtracting || m_isStaging) return false;
    // Only an open account takes new statement lines.
    if (!selectedAccount() || totalIncludedTransactions() == 0) return false;
    // At least one statement must be left to stage. After a run that failed midway this allows
    // another for the rest, and it refuses once the stageable ones are done.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const BatchStatementEntry& e) { return e.isStageable() && !e.isStaged; });
}

QString PDFStatementWorkbenchModel::archiveOptionLabel() const {
    if (m_entries.size() < 2) return QStringLiteral("Archive PDF statement in Vault Attachments");
    return QStringLiteral("Archive all %1 PDFs in Vault Attachments").arg(totalIncludedStatements());
}

QString PDFStatementWorkbenchModel::extractionProgressText() const {
    if (!showsExtractionCount()) return QStringLiteral("Extracting statement layout & transactions on-device…");
    // The file being read is one past those finished: with 2 of 5 done it says "3 of 5". After the
    // last file the minimum keeps it at "5 of 5" instead of "6 of 5".
    return QStringLiteral("Extracting statement %1 of %2…")
        .arg(std::min(m_extractCompletedCount + 1, m_extractTotalCount))
        .arg(m_extractTotalCount);
}

std::optional<QString> PDFStatementWorkbenchModel::statementCountBadgeText() const {
    if (m_entries.size() < 2) return std::nullopt;
    return QStringLiteral("%1 Statements").arg(m_entries.size());
}

std::optional<QString> PDFStatementWorkbenchModel::ocrBadgeText() const {
    const BatchStatementEntry* active = activeEntry();
    if (!active || !active->usedVisionOCR) return std::nullopt;
    return QStringLiteral("Tesseract OCR (%1p)").arg(active->ocrPageCount);
}

QString PDFStatementWorkbenchModel::headerSubtitle() const {
    if (const BatchStatementEntry* active = activeEntry()) return active->fileName;
    return QStringLiteral("Select one or multiple bank, savings, or credit card PDF statements or scanned photos.");
}

QString PDFStatementWorkbenchModel::balancedCountText() const {
    return QStringLiteral("%1 Balanced").arg(balancedStatementCount());
}

std::optional<QString> PDFStatementWorkbenchModel::flaggedCountText() const {
    const int flagged = flaggedStatementCount();
    if (flagged < 1) return std::nullopt;
    return QStringLiteral("%1 Flagged").arg(flagged);
}

QString PDFStatementWorkbenchModel::totalTransactionsText() const { return rowCountText(totalIncludedTransactions()); }

QString PDFStatementWorkbenchModel::rowCountText(int count) { return QStringLiteral("%1 tx").arg(count); }

QString PDFStatementWorkbenchModel::accountMenuLabel(const ledra::Account& account) {
    if (!account.accountNumberLast4) return account.name;
    return account.name + QStringLiteral(" ••••") + *account.accountNumberLast4;
}

QString PDFStatementWorkbenchModel::pageButtonText(const ledra::ExtractedStatementRow& statementRow) {
    // Page indexes count from 0, so index 0 reads "p.1".
    return QStringLiteral("p.%1").arg(statementRow.pageIndex + 1);
}

QString PDFStatementWorkbenchModel::pageButtonHelp(const ledra::ExtractedStatementRow& statementRow) {
    return QStringLiteral("Jump PDF viewer to page %1").arg(statementRow.pageIndex + 1);
}

QString PDFStatementWorkbenchModel::rawTextSheetTitle() const {
    const BatchStatementEntry* active = activeEntry();
    return QStringLiteral("Spatially Extracted Text — ") + (active ? active->fileName : QString());
}

QString PDFStatementWorkbenchModel::rawText() const {
    const BatchStatementEntry* active = activeEntry();
    return active ? active->fullExtractedText() : QString();
}

// MARK: Preview

std::optional<QUrl> PDFStatementWorkbenchModel::activeFileURL() const {
    const BatchStatementEntry* active = activeEntry();
    if (!active) return std::nullopt;
    return active->fileURL;
}

bool PDFStatementWorkbenchModel::activeEntryIsPDF() const {
    const std::optional<QUrl> url = activeFileURL();
    return url && isPDFFile(*url);
}

// Goes by the text after the last dot, in either case: "scan.PDF" counts, "pdf" without a dot does
// not. The content of the file is not looked at.
bool PDFStatementWorkbenchModel::isPDFFile(const QUrl& fileURL) {
    const QString name = fileURL.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot + 1).toLower() == QLatin1String("pdf");
}

void PDFStatementWorkbenchModel::loadPreviewForSelectedEntry() {
    // Every file opens on its first page; a page index kept from a longer document could lie past
    // the end of this one.
    setCurrentPageIndex(0);
    if (m_activeDocumentPageCount != 0) {
        // Zero stands for a count not yet known, and goToNextPage does nothing until
        // setActiveDocumentPageCount supplies one.
        m_activeDocumentPageCount = 0;
        Q_EMIT activeDocumentPageCountChanged();
    }
    // Emitted last, so that a page count a listener sets in answer is not wiped by the reset
    // above.
    Q_EMIT activePreviewChanged();
}

void PDFStatementWorkbenchModel::setActiveDocumentPageCount(int pageCount) {
    pageCount = std::max(pageCount, 0);
    if (pageCount == m_activeDocumentPageCount) return;
    m_activeDocumentPageCount = pageCount;
    Q_EMIT activeDocumentPageCountChanged();
}

void PDFStatementWorkbenchModel::goToPreviousPage() { setCurrentPageIndex(std::max(m_currentPageIndex - 1, 0)); }

void PDFStatementWorkbenchModel::goToNextPage() {
    if (m_activeDocumentPageCount < 1) return;
    // With 5 pages the last index is 4; from there min(5, 4) is 4 again, and setCurrentPageIndex
    // returns without a signal.
    setCurrentPageIndex(std::min(m_currentPageIndex + 1, m_activeDocumentPageCount - 1));
}

// Anything that is not a PDF, and a PDF whose count is 1 or not yet known, reads "Page 1 of 1".
QString PDFStatementWorkbenchModel::pageLabel() const {
    if (activeEntryIsPDF() && m_activeDocumentPageCount > 1)
        return QStringLiteral("Page %1 of %2").arg(m_currentPageIndex + 1).arg(m_activeDocumentPageCount);
    return QStringLiteral("Page 1 of 1");
}

void PDFStatementWorkbenchModel::requestZoom(int direction) {
    // A direction other than 1 or -1 becomes 0, and the request is still announced.
    m_zoomDirection = (direction == 1 || direction == -1) ? direction : 0;
    // The counter lets a view tell two zoom requests in the same direction apart, as the direction
    // alone would look unchanged.
    ++m_zoomTrigger;
    Q_EMIT zoomRequested();
}

// MARK: Batch

void PDFStatementWorkbenchModel::loadDocuments(const std::vector<QUrl>& fileURLs) {
    // A job of an earlier run must go before m_runEntries is refilled, since its answer is written
    // to the last entry of that list.
    cutLooseJob();
    std::vector<QUrl> sorted = fileURLs;
    // The stable sort keeps files of equal name, say from two folders, in the order they were
    // given.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QUrl& a, const QUrl& b) {
        return compareFileNames(a.fileName(), b.fileName()) < 0;
    });

    // Staging progress and results carry the generation they began with, so from here on those of
    // the previous batch are recognised and not counted.
    ++m_batchGeneration;
    // These add up over several staging runs of one batch, so they start again only with a new
    // one.
    m_stagedItemCount = m_stagedStatementCount = m_matchedCount = m_duplicateCount = 0;
    m_unarchivedFileNames.clear();
    m_runFiles = std::move(sorted);
    // The length of this list doubles as the index of the next file to read; readNextFile relies
    // on it starting empty.
    m_runEntries.clear();
    m_runEntries.reserve(m_runFiles.size());

    // Set directly and not through setExtracting, which would announce it before the fields below
    // are in place, or not at all if a run was already going.
    m_isExtracting = true;
    m_extractCompletedCount = 0;
    m_extractTotalCount = static_cast<int>(m_runFiles.size());
    m_extractCurrentFileName = m_runFiles.empty() ? QString() : m_runFiles.front().fileName();
    setErrorMessage(std::nullopt);
    m_entries.clear();
    // Remembered before the reset so that the change is announced only if there was a selection to
    // lose.
    const bool hadSelection = m_selectedEntryId.has_value();
    m_selectedEntryId.reset();
    Q_EMIT extractionChanged();
    Q_EMIT entriesChanged();
    if (hadSelection) Q_EMIT selectedEntryIdChanged();
    Q_EMIT batchViewChanged();
    loadPreviewForSelectedEntry();
    // With no files this goes straight to finishRun, which leaves an empty batch and ends the
    // extracting state.
    readNextFile();
}

// Files already read are dropped with the run, since entries reach the batch only in finishRun.
void PDFStatementWorkbenchModel::cancelExtraction() {
    if (!m_isExtracting) return;
    discardRun();
    setExtracting(false);
    Q_EMIT batchViewChanged();
}

void PDFStatementWorkbenchModel::discardRun() {
    cutLooseJob();
    m_runFiles.clear();
    m_runEntries.clear();
}

// The job may be in the middle of a file: it is told to stop and deletes itself once it has,
// without reporting here.
void PDFStatementWorkbenchModel::cutLooseJob() {
    // Kept in a local before m_job is cleared; from then on this model has no current job.
    DocumentExtractionJob* job = m_job.data();
    m_job.clear();
    if (!job) return;
    // Comes before cancel(), so no later answer reaches this model, which may be in its
    // destructor.
    disconnect(job, nullptr, this, nullptr);
    // Without a parent the job survives the model until it has really stopped.
    job->setParent(nullptr);
    // An idle job has no final signal to come, so waiting for one would keep it for ever; it is
    // deleted directly.
    if (!job->isRunning()) {
        job->deleteLater();
        return;
    }
    // Whichever of the three endings arrives deletes the job: a result may already be on its way
    // when cancel is called. They are connected before cancel() in case it answers at once.
    connect(job, &DocumentExtractionJob::cancelled, job, &QObject::deleteLater);
    connect(job, &DocumentExtractionJob::failed, job, &QObject::deleteLater);
    connect(job, &DocumentExtractionJob::statementExtracted, job, &QObject::deleteLater);
    job->cancel();
}

// One step of the run: creates the entry and the job for the next file. The job's answer goes
// through fileFinished back to here, so files are read one at a time and in sorted order.
void PDFStatementWorkbenchModel::readNextFile() {
    const size_t index = m_runEntries.size();
    if (index >= m_runFiles.size()) {
        finishRun();
        return;
    }
    const QUrl fileURL = m_runFiles[index];
    // Already set by loadDocuments for the first file, which therefore causes no second signal.
    if (m_extractCurrentFileName != fileURL.fileName()) {
        m_extractCurrentFileName = fileURL.fileName();
        Q_EMIT extractionChanged();
    }

    BatchStatementEntry created;
    created.id = newEntityId();
    created.fileURL = fileURL;
    created.fileName = fileURL.fileName();
    // The entry is in the list before the job starts, because the slots below write to its last
    // element.
    m_runEntries.push_back(std::move(created));

    auto* job = new DocumentExtractionJob(this);
    m_job = job;
    connect(job, &DocumentExtractionJob::statementExtracted, this, [this, job](const ExtractedPDFDocument& document) {
        // Only the current job may write: for a superseded one, the last entry could belong to
        // another run or not exist.
        if (m_job != job) return;
        BatchStatementEntry& read = m_runEntries.back();
        read.pages = document.pages;
        read.usedVisionOCR = document.usedVisionOCR;
        read.ocrPageCount = document.ocrPageCount;
        // Cleared before fileFinished, which starts the next job and stores it in m_job; clearing
        // afterwards would lose that new job.
        m_job.clear();
        // Deferred, because the job is still in the middle of emitting this signal.
        job->deleteLater();
        fileFinished();
    });
    connect(job, &DocumentExtractionJob::failed, this, [this, job](const QString& message) {
        if (m_job != job) return;
        BatchStatementEntry& unread = m_runEntries.back();
        unread.extractionError = message;
        // An unreadable file does not end the run. It stays in the batch with its message,
        // excluded from staging and without pages, so parsing passes it over.
        unread.isIncluded = false;
        m_job.clear();
        job->deleteLater();
        fileFinished();
    });
    // Started after both connections are made, so that even an immediate failure is heard.
    job->startStatement(fileURL);
}

void PDFStatementWorkbenchModel::fileFinished() {
    m_extractCompletedCount = static_cast<int>(m_runEntries.size());
    Q_EMIT extractionChanged();
    readNextFile();
}

void PDFStatementWorkbenchModel::finishRun() {
    m_entries = std::move(m_runEntries);
    m_runEntries.clear();
    m_runFiles.clear();
    // Parses while m_isExtracting is still true, so canStage() refuses the batch until its rows
    // are ready.
    detectAccountAndParseAll();
    m_selectedEntryId = m_entries.empty() ? std::nullopt : std::optional<QString>(m_entries.front().id);
    Q_EMIT selectedEntryIdChanged();
    Q_EMIT entriesChanged();
    loadPreviewForSelectedEntry();
    // Ends the run only after entries, selection and preview are in place; the signal that follows
    // makes the views ask canStage() again.
    setExtracting(false);
    Q_EMIT batchViewChanged();
}

// Picks the account, style and parser settings for the whole batch from one probe parse, then
// parses every readable entry with them. Either a matching profile decides or, failing that, the
// account's kind. If no file gave pages, nothing is changed.
void PDFStatementWorkbenchModel::detectAccountAndParseAll() {
    const auto firstRead = std::find_if(m_entries.begin(), m_entries.end(),
                                        [](const BatchStatementEntry& e) { return !e.pages.empty(); });
    if (firstRead == m_entries.end()) return;
    // Parsed without a profile or account hint, so that the institution, digits and style found
    // come from the document itself.
    const ledra::ExtractedPDFStatement probe =
        ledra::PDFStatementParser::parse(firstRead->pages, std::nullopt, std::nullopt, today());

    // A preselected account stays; only a profile of its own may move it.
    if (!m_preselectedAccountId) {
        const std::vector<ledra::Account> candidates = openAccounts();
        std::optional<QString> detected;
        // The last four digits are the stronger evidence and are tried first, over all open
        // accounts; the institution counts only if no account has those digits.
        if (probe.accountLast4) {
            for (const ledra::Account& account : candidates)
                if (account.accountNumberLast4 && *account.accountNumberLast4 == *probe.accountLast4) {
                    detected = account.id;
                    break;
                }
        }
        if (!detected && probe.detectedInstitution && !probe.detectedInstitution->isEmpty()) {
            const QString& institution = *probe.detectedInstitution;
            for (const ledra::Account& account : candidates) {
                // Keeps a card statement from landing on a checking account at the same
                // institution, and the other way round.
                if (!suitsStyle(account.type, probe.detectedStyle)) continue;
                // An account that states its institution is judged by that alone; its own name is
                // searched only when none is stated.
                const bool matches = account.institutionName
                                         ? account.institutionName->contains(institution, Qt::CaseInsensitive)
                                         : account.name.contains(institution, Qt::CaseInsensitive);
                if (matches) {
                    detected = account.id;
                    break;
                }
            }
        }
        if (detected) setAccountIdQuietly(detected);
    }

    // The first profile that fits wins, in list order. It fits if it names the selected account,
    // or if its keyword occurs in the detected institution and its style is the detected one.
    for (const ledra::PDFStatementProfile& profile : m_savedProfiles) {
        const bool byAccount =
            profile.defaultAccountId && m_selectedAccountId && *profile.defaultAccountId == *m_selectedAccountId;
        // The test for an empty keyword is needed because every text contains the empty one, so a
        // profile without a keyword would fit each institution.
        const bool byKeyword = !profile.institutionKeyword.isEmpty() && probe.detectedInstitution &&
                               probe.detectedInstitution->contains(profile.institutionKeyword, Qt::CaseInsensitive) &&
                               profile.accountStyle == probe.detectedStyle;
        if (byAccount || byKeyword) {
            // Copied, because the calls below emit signals, and a reload of m_savedProfiles in
            // answer would leave the loop's reference dangling. For the same reason the loop is
            // left afterwards.
            const ledra::PDFStatementProfile matched = profile;
            setSelectedProfileIdQuietly(matched.id);
            applyProfile(matched);
            return;
        }
    }

    const std::optional<ledra::Account> account = selectedAccount();
    // The account's kind outranks what the probe detected; the detected style is used only when no
    // open account is selected.
    const ledra::StatementAccountStyle style = account ? impliedStyle(account->type) : probe.detectedStyle;
    setStyleQuietly(style);
    // Without a profile, a running balance column is expected for every style but the card one,
    // and signs are left as read.
    setParserSettingsQuietly(style != ledra::StatementAccountStyle::creditCard, false);
    // The quiet setters above do not parse, so the batch is read once with the final settings and
    // not once for each change.
    reparseAllEntries();
}

void PDFStatementWorkbenchModel::reparseAllEntries() {
    // A throwaway profile that carries the current settings to the parser. It is neither stored
    // nor added to m_savedProfiles.
    ledra::PDFStatementProfile working;
    working.id = newEntityId();
    working.name = QStringLiteral("Active");
    working.accountStyle = m_accountStyle;
    working.invertSigns = m_invertAllSigns;
    working.hasRunningBalanceColumn = m_hasRunningBalanceCol;
    working.createdAt = QDateTime::currentDateTimeUtc();
    std::optional<ledra::AccountType> hint;
    if (const std::optional<ledra::Account> account = selectedAccount()) hint = account->type;
    // Taken once, so all statements are parsed against the same date even if midnight passes.
    const ledra::LocalDate reference = today();

    for (BatchStatementEntry& statement : m_entries) {
        // An entry whose file could not be read has no pages, and keeps its error.
        if (statement.pages.empty()) continue;
        // Replaces the rows outright: corrected, added and removed rows and typed balances are
        // lost. The entry's own isIncluded and isStaged marks stay.
        statement.extracted = ledra::PDFStatementParser::parse(statement.pages, working, hint, reference);
        statement.openingBalanceText = editText(statement.extracted.openingBalance);
        statement.endingBalanceText = editText(statement.extracted.endingBalance);
    }
    Q_EMIT entriesChanged();
    Q_EMIT batchViewChanged();
}

// Puts a profile's settings in force and parses again. The caller sets the selected profile id,
// before calling this.
void PDFStatementWorkbenchModel::applyProfile(const ledra::PDFStatementProfile& profile) {
    // A profile left on automatic is read as checking or savings, so m_accountStyle gets a
    // definite style here.
    ledra::StatementAccountStyle style = profile.accountStyle == ledra::StatementAccountStyle::automatic
                                             ? ledra::StatementAccountStyle::checkingOrSavings
                                             : profile.accountStyle;
    // Also true when no account is selected, as an empty selection differs from any id.
    if (profile.defaultAccountId && *profile.defaultAccountId != m_selectedAccountId) {
        const std::vector<ledra::Account> accounts = openAccounts();
        const auto target = std::find_if(accounts.begin(), accounts.end(),
                                         [&](const ledra::Account& a) { return a.id == *profile.defaultAccountId; });
        // Moving to another account reads in that account's style, whatever the profile says.
        if (target != accounts.end()) {
            // Reached only for an open account. If the profile's account is closed or gone, the
            // present account and the profile's own style are kept.
            setAccountIdQuietly(target->id);
            style = impliedStyle(target->type);
        }
    }
    setStyleQuietly(style);
    // These two come from the profile even where the style was taken from the account.
    setParserSettingsQuietly(profile.hasRunningBalanceColumn, profile.invertSigns);
    reparseAllEntries();
}

void PDFStatementWorkbenchModel::setEntryIncluded(const QString& entryId, bool included) {
    BatchStatementEntry* target = mutableEntry(entryId);
    if (!target || target->isIncluded == included) return;
    target->isIncluded = included;
    notifyEntry(entryId);
}

// Stored as typed, without a check, so a half-entered amount is kept. Parsing the batch again
// overwrites it.
void PDFStatementWorkbenchModel::setOpeningBalanceText(const QString& entryId, const QString& text) {
    BatchStatementEntry* target = mutableEntry(entryId);
    if (!target || target->openingBalanceText == text) return;
    target->openingBalanceText = text;
    notifyEntry(entryId);
}

void PDFStatementWorkbenchModel::setEndingBalanceText(const QString& entryId, const QString& text) {
    BatchStatementEntry* target = mutableEntry(entryId);
    if (!target || target->endingBalanceText == text) return;
    target->endingBalanceText = text;
    notifyEntry(entryId);
}

// Turns every row of this one statement, excluded rows too, and leaves the balances alone.
// m_invertAllSigns is not changed, so parsing again brings back the parser's signs.
void PDFStatementWorkbenchModel::flipEntrySigns(const QString& entryId) {
    BatchStatementEntry* target = mutableEntry(entryId);
    if (!target || target->extracted.rows.empty()) return;
    for (ledra::ExtractedStatementRow& statementRow : target->extracted.rows)
        statementRow.amount = statementRow.amount.negated();
    notifyRows(entryId);
}

void PDFStatementWorkbenchModel::addBlankRow(const QString& entryId) {
    BatchStatementEntry* target = mutableEntry(entryId);
    if (!target) return;
    ledra::ExtractedStatementRow added;
    added.id = newEntityId();
    // The page now in the preview, so the new row's page button leads back to where it was added.
    added.pageIndex = m_currentPageIndex;
    // The end of the statement's period if the parser found one, otherwise today.
    added.date = target->extracted.periodEnd.value_or(today());
    added.payee = QStringLiteral("New Transaction");
    added.amount = ledra::MoneyAmount::fromRaw(-100000);
    added.isIncluded = true;
    // Inserting at the front shifts every row, so pointers from mutableRow are no longer valid and
    // the views get a reset instead of a row change.
    target->extracted.rows.insert(target->extracted.rows.begin(), std::move(added));
    notifyRows(entryId);
}

void PDFStatementWorkbenchModel::setAllRowsIncluded(const QString& entryId, bool included) {
    BatchStatementEntry* target = mutableEntry(entryId);
    if (!target) return;
    bool changed = false;
    for (ledra::ExtractedStatementRow& statementRow : target->extracted.rows) {
        // Compared before the assignment below, which would make the two equal. One reset then
        // covers all rows, and none is sent if nothing changed.
        changed = changed || statementRow.isIncluded != included;
        statementRow.isIncluded = included;
    }
    if (changed) notifyRows(entryId);
}

// MARK: Rows

void PDFStatementWorkbenchModel::setRowIncluded(const QString& entryId, const QString& rowId, bool included) {
    ledra::ExtractedStatementRow* target = mutableRow(entryId, rowId);
    if (!target || target->isIncluded == included) return;
    target->isIncluded = included;
    notifyRow(entryId, rowId);
}

void PDFStatementWorkbenchModel::setRowPayee(const QString& entryId, const QString& rowId, const QString& payee) {
    ledra::ExtractedStatementRow* target = mutableRow(entryId, rowId);
    if (!target || target->payee == payee) return;
    target->payee = payee;
    notifyRow(entryId, rowId);
}

// Returns whether the text was accepted, not whether it changed something: the present amount
// typed again gives true without a signal, unreadable text gives false and leaves the row as it
// was.
bool PDFStatementWorkbenchModel::setRowAmountText(const QString& entryId, const QString& rowId, const QString& text) {
    ledra::ExtractedStatementRow* target = mutableRow(entryId, rowId);
    if (!target) return false;
    const std::optional<ledra::MoneyAmount> amount = ledra::MoneyAmount::parsing(text);
    if (!amount) return false;
    if (*amount != target->amount) {
        target->amount = *amount;
        notifyRow(entryId, rowId);
    }
    return true;
}

std::optional<ledra::LocalDate> PDFStatementWorkbenchModel::parseRowDate(const QString& text) {
    // Static, so the pattern is built once. It wants a four-digit year but lets month and day be
    // short: "2024-2-9" passes, "24-02-09" does not.
    static const QRegularExpression pattern(QStringLiteral(R"(^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    // QDate knows the length of every month, leap years included; year 0 is no year.
    if (year < 1 || !QDate::isValid(year, month, day)) return std::nullopt;
    // "2024-02-29" gets here, while "2023-02-29" fits the pattern but was turned away by QDate.
    return ledra::LocalDate(year, month, day);
}

// Same contract as setRowAmountText: false means the text was refused or the row is unknown, and
// the old date stands.
bool PDFStatementWorkbenchModel::commitRowDateText(const QString& entryId, const QString& rowId, const QString& text) {
    ledra::ExtractedStatementRow* target = mutableRow(entryId, rowId);
    if (!target) return false;
    const std::optional<ledra::LocalDate> date = parseRowDate(text);
    if (!date) return false;
    if (*date != target->date) {
        target->date = *date;
        notifyRow(entryId, rowId);
    }
    return true;
}

void PDFStatementWorkbenchModel::flipRowSign(const QString& entryId, const QString& rowId) {
    ledra::ExtractedStatementRow* target = mutableRow(entryId, rowId);
    if (!target) return;
    target->amount = target->amount.negated();
    notifyRow(entryId, rowId);
}

void PDFStatementWorkbenchModel::removeRow(const QString& entryId, const QString& rowId) {
    BatchStatementEntry* owner = mutableEntry(entryId);
    if (!owner) return;
    std::vector<ledra::ExtractedStatementRow>& rows = owner->extracted.rows;
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const ledra::ExtractedStatementRow& r) { return r.id == rowId; });
    if (found == rows.end()) return;
    // The later rows move up, so this reports a reset of the rows and not a change to one.
    rows.erase(found);
    notifyRows(entryId);
}

// Turns the page of whichever preview is showing and does not select the entry itself. An unknown
// row leaves the page alone.
void PDFStatementWorkbenchModel::jumpToRowPage(const QString& entryId, const QString& rowId) {
    if (const std::optional<ledra::ExtractedStatementRow> target = row(entryId, rowId))
        setCurrentPageIndex(static_cast<int>(target->pageIndex));
}

// MARK: Staging

ledra::ParsedStatement PDFStatementWorkbenchModel::stagingStatement(const BatchStatementEntry& batchEntry,
                                                                    bool isCreditCard, const ledra::Account& account) {
    ledra::ParsedStatement statement = batchEntry.extracted.toParsedStatement(isCreditCard);
    // The account, not the document, decides the currency the amounts are staged in.
    statement.currencyCode = account.currencyCode;
    return statement;
}

// Takes a snapshot here, stages it in a background run, and brings the outcome back through
// `deliver`. The model may be destroyed in between, so neither function uses `this`; they reach it
// through a guarded pointer.
void PDFStatementWorkbenchModel::stageAllIncludedStatements() {
    if (!canStage()) return;
    const std::optional<ledra::Account> account = selectedAccount();
    if (!account) return;

    // Everything the job needs is copied now: edits made while it runs do not reach the vault.
    std::vector<StagingPayload> payloads;
    const bool card = isCreditCardStyle();
    for (const BatchStatementEntry& candidate : m_entries) {
        // Passing over staged entries lets a new run go on where a failed one stopped: if the
        // second of three failed, the next run takes the second and third.
        if (!candidate.isStageable() || candidate.isStaged) continue;
        payloads.push_back({candidate.id, candidate.fileName, candidate.fileURL,
                            stagingStatement(candidate, card, *account), candidate.fullExtractedText()});
    }
    setErrorMessage(std::nullopt);
    m_stagingCompletedCount = 0;
    // Counts what this run will stage, which can be less than the batch.
    m_stagingTotalCount = static_cast<int>(payloads.size());
    setStaging(true);

    // Raw pointers into the vault; they hold because StagingRun ends or drops its job when the
    // vault is about to change.
    ledra::ImportService* imports = &m_vault->imports();
    ledra::AttachmentService* attachments = &m_vault->attachments();
    const bool archive = m_archivePDFInVault;
    const QString accountId = account->id;
    // Tells recordStaging and setStagingProgress later whether the batch on the sheet is still the
    // one that was staged.
    const quint64 generation = m_batchGeneration;
    AppState* state = &m_state;
    // Becomes null when the model is destroyed, which is how the code below learns that the sheet
    // has gone.
    const QPointer<PDFStatementWorkbenchModel> guard(this);

    std::function<StagingOutcome()> work = [payloads = std::move(payloads), imports, attachments, archive, accountId,
                                            generation, state, guard] {
        StagingOutcome outcome;
        outcome.generation = generation;
        int done = 0;
        for (const StagingPayload& payload : payloads) {
            try {
                const ledra::StageImportResult result =
                    imports->stageStatement(payload.statement, accountId, payload.fileName);
                outcome.stagedItems += static_cast<int>(result.stagedCount);
                outcome.matched += static_cast<int>(result.autoMatchedCount);
                outcome.duplicates += static_cast<int>(result.skippedDuplicateCount);
                // Noted before archiving: a statement in the review queue counts as staged even if
                // its file cannot be stored.
                outcome.stagedEntryIds.push_back(payload.entryId);
            } catch (const std::exception& error) {
                outcome.failure = errorDescription(error);
                // The remaining statements are not tried; those staged before this one stay staged
                // and are reported with the failure.
                break;
            }
            if (archive) {
                bool archived = false;
                // The file is read again from disk at this moment, so one moved or deleted since
                // it was extracted ends up in the unarchived list.
                QFile file(payload.fileURL.toLocalFile());
                if (file.open(QIODevice::ReadOnly)) {
                    const QByteArray bytes = file.readAll();
                    // readAll returns what it got even when reading broke off, so the error state
                    // has to be checked or a truncated file would be archived.
                    if (file.error() == QFileDevice::NoError) {
                        try {
                            (void)attachments->attachFileData(bytes, payload.fileName, std::nullopt, std::nullopt,
                                                              std::nullopt, payload.extractedText, false);
                            archived = true;
                        } catch (const std::exception&) {
                        }
                    }
                }
                // The three ways to miss (not opened, not fully read, refused by the service) end
                // alike, as a file name for the toast.
                if (!archived) outcome.unarchivedFileNames.push_back(payload.fileName);
            }
            ++done;
            // Progress goes by way of the state, which outlives the sheet; the pointer to the
            // model is looked at only there, on the main thread.
            QMetaObject::invokeMethod(
                state,
                [guard, generation, done] {
                    if (guard) guard->setStagingProgress(generation, done);
                },
                Qt::QueuedConnection);
        }
        return outcome;
    };

    // Copied out of the model, which may no longer exist when the run is delivered.
    const std::function<void()> onStaged = m_onStaged;
    auto* run = new StagingRun(m_state, m_stagingExecutor);
    std::function<void(BackgroundResult<StagingOutcome>)> deliver =
        [guard, state, onStaged, generation, run](BackgroundResult<StagingOutcome> result) {
            // Deferred, because this function is being called by the run's own tasks.
            run->deleteLater();
            StagingOutcome outcome;
            if (result.value) {
                outcome = std::move(*result.value);
            } else {
                // The job itself gave no outcome, so the generation is filled in here; with its
                // default of 0 recordStaging would take the result for another batch's.
                outcome.generation = generation;
                outcome.failure = result.errorMessage;
            }
            // Comes before the failure test, so statements staged ahead of a failure are marked
            // and a retry skips them, and before the toast, which reads the totals added here.
            if (guard) guard->recordStaging(outcome);
            if (outcome.failure) {
                // The sheet shows the failure itself; once it has closed, the main window does.
                if (!guard) state->setErrorMessage(*outcome.failure);
                // The sheet stays open and the selection is not moved, so the user can deal with
                // the failure and stage the rest.
                return;
            }
            // With the sheet open the toast covers every run of the batch: one statement staged
            // before a failure and two on the retry give three. Once it has closed, only this
            // run's figures are at hand.
            state->showToast(guard ? guard->stagingToast()
                                   : stagingToastText(outcome.stagedItems,
                                                      static_cast<int>(outcome.stagedEntryIds.size()), outcome.matched,
                                                      outcome.duplicates, outcome.unarchivedFileNames));
            state->setSelection(SidebarDestination(SidebarDestination::Kind::statementsToRead));
            if (onStaged) onStaged();
            // Tested again, since the callback or the change of selection may have destroyed the
            // sheet in the meantime.
            if (guard) Q_EMIT guard->closeRequested();
        };
    run->tasks().run<StagingOutcome>(std::move(work), std::move(deliver));
}

void PDFStatementWorkbenchModel::setStagingProgress(quint64 generation, int completed) {
    // Progress calls are queued and may arrive after the run was recorded or a new batch loaded;
    // both are ignored.
    if (!m_isStaging || generation != m_batchGeneration || completed == m_stagingCompletedCount) return;
    m_stagingCompletedCount = completed;
    Q_EMIT stagingChanged();
}

void PDFStatementWorkbenchModel::recordStaging(const StagingOutcome& outcome) {
    // A run of an earlier batch marks and counts nothing in this one.
    if (outcome.generation == m_batchGeneration) {
        for (const QString& entryId : outcome.stagedEntryIds)
            if (BatchStatementEntry* staged = mutableEntry(entryId)) {
                staged->isStaged = true;
                Q_EMIT entryChanged(entryId);
            }
        m_stagedItemCount += outcome.stagedItems;
        m_stagedStatementCount += static_cast<int>(outcome.stagedEntryIds.size());
        m_matchedCount += outcome.matched;
        m_duplicateCount += outcome.duplicates;
        m_unarchivedFileNames.insert(m_unarchivedFileNames.end(), outcome.unarchivedFileNames.begin(),
                                     outcome.unarchivedFileNames.end());
        // After a failure this falls back to what was really staged, whatever progress was last
        // shown.
        m_stagingCompletedCount = static_cast<int>(outcome.stagedEntryIds.size());
    }
    if (outcome.failure) setErrorMessage(*outcome.failure);
    // Done for an outcome of any generation, because canStage() refuses as long as the flag is
    // set.
    setStaging(false);
    Q_EMIT batchViewChanged();
}

QString PDFStatementWorkbenchModel::stagingToast() const {
    return stagingToastText(m_stagedItemCount, m_stagedStatementCount, m_matchedCount, m_duplicateCount,
                            m_unarchivedFileNames);
}

// Leaves out parts that are zero: 5 items from 2 statements with 3 duplicates and no match read
// "Staged 5 items from 2 statements • 3 duplicates skipped".
QString PDFStatementWorkbenchModel::stagingToastText(int stagedItems, int statements, int matched, int duplicates,
                                                     const std::vector<QString>& unarchivedFileNames) {
    QStringList parts;
    parts << QStringLiteral("Staged %1 from %2").arg(plural(stagedItems, "item"), plural(statements, "statement"));
    if (matched > 0) parts << QStringLiteral("%1 matched").arg(matched);
    if (duplicates > 0) parts << QStringLiteral("%1 skipped").arg(plural(duplicates, "duplicate"));
    if (!unarchivedFileNames.empty()) {
        QStringList names(unarchivedFileNames.begin(), unarchivedFileNames.end());
        parts << QStringLiteral("Could not archive ") + names.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" • "));
}

// MARK: Profiles

void PDFStatementWorkbenchModel::beginSaveProfile() {
    const BatchStatementEntry* active = activeEntry();
    const std::optional<QString> institution = active ? active->extracted.detectedInstitution : std::nullopt;
    // Suggests the detected institution followed by the style's name. Without an institution the
    // field starts empty, and canSaveProfile() refuses until something is typed.
    setProfileNameToSave(institution && !institution->isEmpty()
                             ? *institution + QLatin1Char(' ') + ledra::displayName(m_accountStyle)
                             : QString());
    setShowingSaveProfilePopover(true);
}

bool PDFStatementWorkbenchModel::canSaveProfile() const { return !m_profileNameToSave.trimmed().isEmpty(); }

std::optional<ConfirmationRequest> PDFStatementWorkbenchModel::profileReplaceConfirmation() const {
    // The import service stores the name trimmed and replaces a profile of exactly that name.
    const QString name = m_profileNameToSave.trimmed();
    if (name.isEmpty()) return std::nullopt;
    for (const ledra::PDFStatementProfile& stored : m_savedProfiles) {
        if (stored.name != name) continue;
        // Saving under the name of the profile already chosen is taken as updating it, so nothing
        // is asked.
        if (m_selectedProfileId && stored.id == *m_selectedProfileId) return std::nullopt;
        return ConfirmationRequest{
            QStringLiteral("Replace Profile?"),
            QStringLiteral("A PDF profile named “%1” already exists. Saving replaces its settings with the current "
                           "ones.")
                .arg(stored.name),
            QStringLiteral("Replace")};
    }
    return std::nullopt;
}

bool PDFStatementWorkbenchModel::saveProfile(bool replaceConfirmed) {
    if (!canSaveProfile() || !m_vault) return false;
    // Refuses until the caller has shown the confirmation and calls again with `replaceConfirmed`
    // set, so a view cannot overwrite another profile unasked.
    if (profileReplaceConfirmation() && !replaceConfirmed) return false;
    const BatchStatementEntry* active = activeEntry();
    ledra::PDFStatementProfile profile;
    profile.id = newEntityId();
    profile.name = m_profileNameToSave;
    profile.institutionKeyword =
        active && active->extracted.detectedInstitution ? *active->extracted.detectedInstitution : QString();
    profile.accountStyle = m_accountStyle;
    profile.invertSigns = m_invertAllSigns;
    profile.hasRunningBalanceColumn = m_hasRunningBalanceCol;
    // Ties the profile to the account: detectAccountAndParseAll will pick it whenever this account
    // is selected, even without a keyword match.
    profile.defaultAccountId = m_selectedAccountId;
    profile.createdAt = QDateTime::currentDateTimeUtc();

    bool saved = false;
    try {
        // The returned profile is used from here on, as its id and name are the stored ones and
        // may differ from those sent.
        const ledra::PDFStatementProfile stored = m_vault->imports().savePDFProfile(profile);
        // Before the selection, so the new id is already in the list when listeners look it up.
        reloadProfiles();
        // The stored profile holds the settings in force, so choosing it changes none of them and
        // the rows the user corrected stay as they are.
        setSelectedProfileIdQuietly(stored.id);
        m_state.showToast(QStringLiteral("Saved PDF profile “%1”").arg(stored.name));
        saved = true;
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
    }
    // Closes after a failure too; the error message is then shown by the sheet.
    setShowingSaveProfilePopover(false);
    return saved;
}

void PDFStatementWorkbenchModel::deleteProfile(const QString& profileId) {
    if (!m_vault) return;
    try {
        m_vault->imports().deletePDFProfile(profileId);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        // Nothing was deleted, so selection and list stay as they are.
        return;
    }
    // The settings the profile brought stay in force, and the entries are not parsed again.
    if (m_selectedProfileId == profileId) setSelectedProfileIdQuietly(std::nullopt);
    reloadProfiles();
}

void PDFStatementWorkbenchModel::reloadProfiles() {
    std::vector<ledra::PDFStatementProfile> profiles;
    if (m_vault) {
        try {
            profiles = m_vault->imports().fetchPDFProfiles();
        } catch (const std::exception&) {
            // An unreadable list shows as no profiles.
        }
    }
    // An equal list is not announced, which spares the views a rebuild.
    if (profiles == m_savedProfiles) return;
    m_savedProfiles = std::move(profiles);
    Q_EMIT savedProfilesChanged();
}

// MARK: Helpers

int PDFStatementWorkbenchModel::compareFileNames(const QString& a, const QString& b) {
    // Orders names as a person would: "statement 2.pdf" comes before "statement 10.pdf", because
    // the digit runs compare as 2 and 10 and not character by character.
    const std::vector<NamePiece> left = namePieces(a);
    const std::vector<NamePiece> right = namePieces(b);
    const size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i) {
        // Numbers are compared by value only if both pieces are numbers; a number against text is
        // compared as text, ignoring case.
        int order = 0;
        if (left[i].isNumber && right[i].isNumber)
            order = compareNumbers(left[i].text, right[i].text);
        else
            order = left[i].text.compare(right[i].text, Qt::CaseInsensitive);
        if (order != 0) return order < 0 ? -1 : 1;
    }
    // One name begins with all the pieces of the other, so the shorter comes first: "jan" before
    // "jan2".
    if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
    // Reached by names that differ only in case or leading zeros, such as "Jan01.pdf" and
    // "jan1.pdf"; the stable sort then keeps their given order.
    return 0;
}

// Never gives the automatic style, so an account chosen by the user settles how its statements are
// read.
ledra::StatementAccountStyle PDFStatementWorkbenchModel::impliedStyle(ledra::AccountType type) {
    return isCardType(type) ? ledra::StatementAccountStyle::creditCard
                            : ledra::StatementAccountStyle::checkingOrSavings;
}

// MARK: Private

void PDFStatementWorkbenchModel::setErrorMessage(std::optional<QString> message) {
    if (message == m_errorMessage) return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void PDFStatementWorkbenchModel::setExtracting(bool extracting) {
    if (extracting == m_isExtracting) return;
    m_isExtracting = extracting;
    Q_EMIT extractionChanged();
}

void PDFStatementWorkbenchModel::setStaging(bool staging) {
    if (staging == m_isStaging) {
        // Announced even without a change of the flag, because callers set the counts just before
        // and the views need those too.
        Q_EMIT stagingChanged();
        return;
    }
    m_isStaging = staging;
    Q_EMIT stagingChanged();
    Q_EMIT batchViewChanged();
}

// Quiet means that neither style nor rows are touched, unlike setSelectedAccountId; the signals
// are still sent. The other quiet setters follow the same rule, leaving the parsing to their
// caller.
void PDFStatementWorkbenchModel::setAccountIdQuietly(std::optional<QString> accountId) {
    if (accountId == m_selectedAccountId) return;
    m_selectedAccountId = std::move(accountId);
    Q_EMIT selectedAccountIdChanged();
    Q_EMIT batchViewChanged();
}

void PDFStatementWorkbenchModel::setStyleQuietly(ledra::StatementAccountStyle style) {
    if (style == m_accountStyle) return;
    m_accountStyle = style;
    Q_EMIT accountStyleChanged();
    Q_EMIT batchViewChanged();
}

void PDFStatementWorkbenchModel::setParserSettingsQuietly(bool hasRunningBalanceCol, bool invertAllSigns) {
    // Both settings are compared and stored together, so changing the two gives one signal and no
    // state in between.
    if (hasRunningBalanceCol == m_hasRunningBalanceCol && invertAllSigns == m_invertAllSigns) return;
    m_hasRunningBalanceCol = hasRunningBalanceCol;
    m_invertAllSigns = invertAllSigns;
    Q_EMIT parserSettingsChanged();
}

void PDFStatementWorkbenchModel::setSelectedProfileIdQuietly(std::optional<QString> profileId) {
    if (profileId == m_selectedProfileId) return;
    m_selectedProfileId = std::move(profileId);
    Q_EMIT selectedProfileIdChanged();
}

ledra::LocalDate PDFStatementWorkbenchModel::today() const { return m_today ? m_today() : ledra::LocalDate::today(); }

// The pointer is good until m_entries is refilled. An unknown id gives null, which the editing
// methods treat as nothing to do.
BatchStatementEntry* PDFStatementWorkbenchModel::mutableEntry(const QString& entryId) {
    for (BatchStatementEntry& candidate : m_entries)
        if (candidate.id == entryId) return &candidate;
    return nullptr;
}

ledra::ExtractedStatementRow* PDFStatementWorkbenchModel::mutableRow(const QString& entryId, const QString& rowId) {
    BatchStatementEntry* owner = mutableEntry(entryId);
    if (!owner) return nullptr;
    for (ledra::ExtractedStatementRow& candidate : owner->extracted.rows)
        if (candidate.id == rowId) return &candidate;
    return nullptr;
}

// The signals widen step by step: a row change is followed by its entry and then by the batch,
// since one amount can alter the balance check, the totals and the stage button.
void PDFStatementWorkbenchModel::notifyEntry(const QString& entryId) {
    Q_EMIT entryChanged(entryId);
    Q_EMIT batchViewChanged();
}

void PDFStatementWorkbenchModel::notifyRow(const QString& entryId, const QString& rowId) {
    Q_EMIT rowChanged(entryId, rowId);
    notifyEntry(entryId);
}

// For changes that touch several rows or their positions, where a signal for a single row would
// not do.
void PDFStatementWorkbenchModel::notifyRows(const QString& entryId) {
    Q_EMIT rowsReset(entryId);
    notifyEntry(entryId);
}

QString PDFStatementWorkbenchModel::newEntityId() {
    // Upper case without braces. Entries and rows are found by comparing these ids exactly, case
    // included.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The form of function GoogleTest looks for when it prints a value, so a failed comparison shows
// the fields and not raw bytes.
void PrintTo(const PDFStatementWorkbenchModel::SidebarStatus& status, std::ostream* out) {
    *out << "SidebarStatus{kind: " << static_cast<int>(status.kind) << ", text: \"" << status.text.toStdString()
         << "\"}";
}

void PrintTo(const PDFStatementWorkbenchModel::BalanceBar& bar, std::ostream* out) {
    ledra::RecordPrinter(out, "BalanceBar")
        .field("openingLabel", bar.openingLabel)
        .field("endingLabel", bar.endingLabel)
        .field("openingText", bar.openingText)
        .field("endingText", bar.endingText)
        .field("netLabel", bar.netLabel)
        .field("netText", bar.netText)
        .field("netIsPositive", bar.netIsPositive)
        .field("status", static_cast<std::int64_t>(bar.status))
        .field("statusText", bar.statusText)
        .field("hintText", bar.hintText);
}

} // namespace quillfen
