/*
 * Keeps the state of the statement import sheet and derives from it the counts, labels and status
 * texts that views show. Most setters return early on an unchanged value, then store and emit;
 * those that alter parsing also start a reparse of the batch. The setters named Quietly store and
 * emit without reparsing, so a caller can combine several changes before one parse. Derived values
 * are computed from m_entries at each call, and batchViewChanged tells views to read them again.
 * The vault pointer turns null when the state announces a vault change, and canStage is false
 * while it is null.
 */
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"
#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Values/MoneyAmount.h"
#include "Services/Import/DocumentExtractionJob.h"

#include <QUuid>

#include <algorithm>
#include <utility>

namespace quillfen {

namespace {

const QString kUSD = QStringLiteral("USD");

// Both types hold money owed rather than money kept, so impliedStyle reads them alike, in the
// style whose labels say "Owed".
bool isCardType(ledra::AccountType type) {
    return type == ledra::AccountType::creditCard || type == ledra::AccountType::lineOfCredit;
}

// One run of digits or of anything else.
struct NamePiece {
    // A view into the name that was split, not a copy: the name must outlive its pieces.
    // compareFileNames meets this because its arguments live for the whole comparison.
    QStringView text;
    bool isNumber = false;
};

// Cuts a name into maximal runs, so neighbouring pieces always differ in kind: "Statement 10.pdf"
// gives "Statement ", "10" and ".pdf". An empty name gives no pieces.
std::vector<NamePiece> namePieces(QStringView name) {
    std::vector<NamePiece> pieces;
    qsizetype start = 0;
    while (start < name.size()) {
        const bool digits = name[start].isDigit();
        // Starting one past the first character gives every piece at least one character, so the
        // outer loop always advances and ends.
        qsizetype end = start + 1;
        while (end < name.size() && name[end].isDigit() == digits)
            ++end;
        pieces.push_back({name.mid(start, end - start), digits});
        start = end;
    }
    return pieces;
}

// Compares digits as text and never converts them to an integer, so a long run such as an account
// number cannot overflow.
int compareNumbers(QStringView a, QStringView b) {
    // By value: leading zeros aside, a longer run is the larger number.
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    // The size test keeps the last digit, so "000" shrinks to "0" and not to an empty run.
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    // "007" against "12" has become "7" against "12" by now: one digit against two, so the result
    // is -1.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // With equal lengths the first differing digit decides, as in 19 against 21. Without the
    // length test above, "9" would sort after "10".
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

// Only stores its inputs and connects to the state; accounts, profiles and files are first read in
// start(). The state and the vault are borrowed, not owned.
PDFStatementWorkbenchModel::PDFStatementWorkbenchModel(AppState& state, ledra::LedraVault& vault,
                                                       std::optional<QString> preselectedAccountId,
                                                       std::vector<QUrl> initialFileURLs,
                                                       std::function<void()> onStaged, Environment environment,
                                                       QObject* parent)
    : QObject(parent), m_state(state), m_vault(&vault), m_preselectedAccountId(std::move(preselectedAccountId)),
      m_initialFileURLs(std::move(initialFileURLs)), m_onStaged(std::move(onStaged)),
      m_today(std::move(environment.today)), m_stagingExecutor(std::move(environment.stagingExecutor)) {
    // Nothing about accounts is cached here except the selected id, so telling views to read again
    // is enough. The second signal is needed because an account that closes can change what
    // canStage answers.
    connect(&m_state, &AppState::accountSummariesChanged, this, [this] {
        Q_EMIT openAccountsChanged();
        Q_EMIT batchViewChanged();
    });
    // The vault this model reads and writes is going (a staging run waits for its job itself).
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] {
        // The run is stopped while the vault pointer is still set; only then is the pointer
        // dropped. The signal comes last, so that views asking canStage already see the null
        // vault.
        cancelExtraction();
        m_vault = nullptr;
        Q_EMIT batchViewChanged();
    });
}

PDFStatementWorkbenchModel::~PDFStatementWorkbenchModel() { cutLooseJob(); }

// MARK: Lifecycle

void PDFStatementWorkbenchModel::start() {
    // A preselected id is taken without checking that the account exists or is open. If it is not,
    // selectedAccount() finds nothing and canStage() refuses.
    std::optional<QString> target = m_preselectedAccountId;
    if (!target) {
        const std::vector<ledra::Account> accounts = openAccounts();
        if (!accounts.empty())
            target = accounts.front().id;
    }
    // The quiet setter leaves the statement style alone, where setSelectedAccountId would derive
    // one from the account and might reparse.
    setAccountIdQuietly(target);
    // A new batch clears the error line, so the profiles are read after it has started: a list
    // that cannot be read stays said. The run reports no earlier than the next turn of the event
    // loop, so detection finds the profiles in place.
    if (!m_initialFileURLs.empty())
        loadDocuments(m_initialFileURLs);
    reloadProfiles();
}

void PDFStatementWorkbenchModel::stop() { cancelExtraction(); }

void PDFStatementWorkbenchModel::cancel() {
    cancelExtraction();
    Q_EMIT closeRequested();
}

// MARK: Sheet state

void PDFStatementWorkbenchModel::setSelectedEntryId(std::optional<QString> entryId) {
    // An id that names no entry is stored all the same; selectedEntryIndex then falls back to the
    // first entry.
    if (entryId == m_selectedEntryId)
        return;
    m_selectedEntryId = std::move(entryId);
    Q_EMIT selectedEntryIdChanged();
    Q_EMIT batchViewChanged();
    loadPreviewForSelectedEntry();
}

void PDFStatementWorkbenchModel::setShowFlaggedOnly(bool on) {
    if (on == m_showFlaggedOnly)
        return;
    m_showFlaggedOnly = on;
    Q_EMIT showFlaggedOnlyChanged();
    Q_EMIT batchViewChanged();
}

void PDFStatementWorkbenchModel::setSelectedAccountId(std::optional<QString> accountId) {
    if (accountId == m_selectedAccountId)
        return;
    // Must come before the lookup below, since selectedAccount() reads the stored id.
    setAccountIdQuietly(std::move(accountId));
    // Another kind of account reads its statements in its own style; the same kind keeps the edits.
    if (const std::optional<ledra::Account> account = selectedAccount()) {
        // The comparison is with the style in force, not with the previous account's type. If the
        // card style was set by hand, going from one checking account to another still switches
        // back to the bank style and reparses.
        const ledra::StatementAccountStyle implied = impliedStyle(account->type);
        if (implied != m_accountStyle)
            setAccountStyle(implied);
    }
}

void PDFStatementWorkbenchModel::setAccountStyle(ledra::StatementAccountStyle style) {
    if (style == m_accountStyle)
        return;
    // The style has to be stored before the reparse, which reads the batch with the current
    // settings.
    setStyleQuietly(style);
    reparseAllEntries();
}

void PDFStatementWorkbenchModel::setHasRunningBalanceCol(bool on) {
    if (on == m_hasRunningBalanceCol)
        return;
    // The sign setting is passed back unchanged because the quiet setter takes both parser
    // settings at once.
    setParserSettingsQuietly(on, m_invertAllSigns);
    reparseAllEntries();
}

void PDFStatementWorkbenchModel::setSelectedProfileId(std::optional<QString> profileId) {
    if (profileId == m_selectedProfileId)
        return;
    // The choice is stored before the profile is looked up, so an id missing from m_savedProfiles
    // stays selected while the settings remain as they were.
    setSelectedProfileIdQuietly(profileId);
    // "Auto Profile" keeps the settings the last profile left.
    if (!profileId)
        return;
    const auto found = std::find_if(m_savedProfiles.begin(), m_savedProfiles.end(),
                                    [&](const ledra::PDFStatementProfile& p) { return p.id == *profileId; });
    if (found != m_savedProfiles.end())
        applyProfile(ledra::PDFStatementProfile(*found));
}

void PDFStatementWorkbenchModel::setProfileNameToSave(const QString& name) {
    if (name == m_profileNameToSave)
        return;
    m_profileNameToSave = name;
    Q_EMIT profileNameToSaveChanged();
}

void PDFStatementWorkbenchModel::setShowingSaveProfilePopover(bool showing) {
    if (showing == m_showingSaveProfilePopover)
        return;
    m_showingSaveProfilePopover = showing;
    Q_EMIT showingSaveProfilePopoverChanged();
}

void PDFStatementWorkbenchModel::setCurrentPageIndex(int pageIndex) {
    // Clamped before the comparison, so -3 on the first page counts as no change and emits
    // nothing. There is no upper limit here; goToNextPage applies the one that comes from the page
    // count.
    pageIndex = std::max(pageIndex, 0);
    if (pageIndex == m_currentPageIndex)
        return;
    m_currentPageIndex = pageIndex;
    Q_EMIT currentPageIndexChanged();
}

void PDFStatementWorkbenchModel::setArchivePDFInVault(bool on) {
    if (on == m_archivePDFInVault)
        return;
    m_archivePDFInVault = on;
    Q_EMIT archivePDFInVaultChanged();
}

void PDFStatementWorkbenchModel::setShowingRawTextSheet(bool showing) {
    if (showing == m_showingRawTextSheet)
        return;
    m_showingRawTextSheet = showing;
    Q_EMIT showingRawTextSheetChanged();
}

// MARK: Derived values

std::vector<ledra::Account> PDFStatementWorkbenchModel::openAccounts() const {
    std::vector<ledra::Account> accounts;
    for (const ledra::AccountSummary& summary : m_state.accountSummaries())
        if (!summary.account.isClosed)
            accounts.push_back(summary.account);
    return accounts;
}

std::optional<ledra::Account> PDFStatementWorkbenchModel::selectedAccount() const {
    if (!m_selectedAccountId)
        return std::nullopt;
    // The closed check is repeated here, so an account that was closed after being chosen no
    // longer counts as selected, although its id is still stored.
    for (const ledra::AccountSummary& summary : m_state.accountSummaries())
        if (!summary.account.isClosed && summary.account.id == *m_selectedAccountId)
            return summary.account;
    return std::nullopt;
}

// A selected id that is gone is treated like no selection, which gives a replaced batch an active
// entry at once. Only an empty batch yields none, and activeEntry relies on that to index without
// a further check.
std::optional<int> PDFStatementWorkbenchModel::selectedEntryIndex() const {
    if (m_selectedEntryId)
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].id == *m_selectedEntryId)
                return static_cast<int>(i);
    if (!m_entries.empty())
        return 0;
    return std::nullopt;
}

const BatchStatementEntry* PDFStatementWorkbenchModel::activeEntry() const {
    const std::optional<int> index = selectedEntryIndex();
    return index ? &m_entries[static_cast<size_t>(*index)] : nullptr;
}

const BatchStatementEntry* PDFStatementWorkbenchModel::entry(const QString& entryId) const {
    for (const BatchStatementEntry& candidate : m_entries)
        if (candidate.id == entryId)
            return &candidate;
    return nullptr;
}

// Returns copies in both cases, so changing an element does not touch the batch; edits have to go
// through the entry's id.
std::vector<BatchStatementEntry> PDFStatementWorkbenchModel::displayedBatchEntries() const {
    if (!m_showFlaggedOnly)
        return m_entries;
    std::vector<BatchStatementEntry> flagged;
    // Flags are judged in the current style, which is why a style change also emits
    // batchViewChanged.
    const bool card = isCreditCardStyle();
    for (const BatchStatementEntry& candidate : m_entries)
        if (candidate.isFlagged(card))
            flagged.push_back(candidate);
    return flagged;
}

int PDFStatementWorkbenchModel::totalIncludedStatements() const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const BatchStatementEntry& e) { return e.isStageable(); }));
}

int PDFStatementWorkbenchModel::totalIncludedTransactions() const {
    int total = 0;
    // No test for included rows is needed as in totalIncludedStatements, because an included entry
    // without any simply adds zero.
    for (const BatchStatementEntry& candidate : m_entries)
        if (candidate.isIncluded)
            total += candidate.includedRowCount();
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

PDFStatementWorkbenchModel::SidebarStatus
PDFStatementWorkbenchModel::sidebarStatus(const BatchStatementEntry& batchEntry) const {
    // Tested first because an unreadable file may also have no rows, and would otherwise be
    // reported as "0 rows".
    if (batchEntry.extractionError)
        return {SidebarStatusKind::error, QStringLiteral("Error")};
    if (const std::optional<ledra::StatementBalanceCheck> check = batchEntry.balanceCheck(isCreditCardStyle())) {
        if (check->isBalanced())
            return {SidebarStatusKind::balanced, {}};
        // A difference beyond the range of amounts has no size to show.
        const QString size =
            check->discrepancy ? check->discrepancy->magnitude().formatted(kUSD, false, false) : QStringLiteral("?");
        // The size is shown without its sign to keep the sidebar short; balanceBar shows the same
        // difference with its sign.
        return {SidebarStatusKind::offBalance, QStringLiteral("Δ ") + size};
    }
    // Reached only when no check could be made, so having rows here means that a balance is
    // missing.
    if (!batchEntry.extracted.rows.empty())
        return {SidebarStatusKind::noBalance, QStringLiteral("No bal")};
    return {SidebarStatusKind::noRows, QStringLiteral("0 rows")};
}

std::optional<PDFStatementWorkbenchModel::BalanceBar>
PDFStatementWorkbenchModel::balanceBar(const QString& entryId) const {
    const BatchStatementEntry* shown = entry(entryId);
    if (!shown)
        return std::nullopt;
    const bool card = isCreditCardStyle();
    BalanceBar bar;
    bar.openingLabel = card ? QStringLiteral("Prev Balance (Owed)") : QStringLiteral("Opening Balance");
    bar.endingLabel = card ? QStringLiteral("New Balance (Owed)") : QStringLiteral("Ending Balance");
    bar.openingText = shown->openingBalanceText;
    bar.endingText = shown->endingBalanceText;
    bar.netLabel = QStringLiteral("Extracted Net (%1)").arg(shown->includedRowCount());
    // The net can be absent. It then shows as "?" and netIsPositive stays false, since the test
    // for a value comes before the value is used.
    const std::optional<ledra::MoneyAmount> net = shown->extracted.includedNetActivity();
    bar.netText = net ? net->formatted(kUSD, true, false) : QStringLiteral("?");
    bar.netIsPositive = net && net->isPositive();
    const std::optional<ledra::StatementBalanceCheck> check = shown->balanceCheck(card);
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
        // Set in this branch alone; in the other two the hint keeps its empty default.
        bar.hintText = QStringLiteral("Check signs or add missing row");
    }
    return bar;
}

// Hands out a copy, which stays usable after the batch changes. Code that edits a row uses
// mutableRow instead.
std::optional<ledra::ExtractedStatementRow> PDFStatementWorkbenchModel::row(const QString& entryId,
                                                                            const QString& rowId) const {
    const BatchStatementEntry* owner = entry(entryId);
    if (!owner)
        return std::nullopt;
    for (const ledra::ExtractedStatementRow& candidate : owner->extracted.rows)
        if (candidate.id == rowId)
            return candidate;
    return std::nullopt;
}

// MARK: Texts

QString PDFStatementWorkbenchModel::stageButtonTitle() const {
    const int transactions = totalIncludedTransactions();
    if (m_entries.size() < 2)
        return QStringLiteral("Stage %1 to Statements to Read").arg(countedNoun(transactions, "Transaction"));
    // Both texts go into a single arg call, which fills %1 and %2 in one pass, so nothing inside
    // the first text can be taken for a placeholder.
    return QStringLiteral("Stage %1 (%2)")
        .arg(countedNoun(transactions, QStringLiteral("Transaction")),
             countedNoun(totalIncludedStatements(), QStringLiteral("Statement")));
}

bool PDFStatementWorkbenchModel::canStage() const {
    // These are the cheap refusals: no batch, no vault, or a run already under way. Staging while
    // files are being read would work on a batch about to be replaced.
    if (m_entries.empty() || !m_vault || m_isExtracting || m_isStaging)
        return false;
    // Only an open account takes new statement lines.
    if (!selectedAccount() || totalIncludedTransactions() == 0)
        return false;
    // The transaction total above also counts entries staged earlier, so this test is what turns
    // staging off once every stageable entry has been staged.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const BatchStatementEntry& e) { return e.isStageable() && !e.isStaged; });
}

QString PDFStatementWorkbenchModel::archiveOptionLabel() const {
    if (m_entries.size() < 2)
        return QStringLiteral("Archive PDF statement in Vault Attachments");
    return QStringLiteral("Archive all %1 in Vault Attachments")
        .arg(countedNoun(totalIncludedStatements(), QStringLiteral("PDF")));
}

QString PDFStatementWorkbenchModel::extractionProgressText() const {
    if (!showsExtractionCount())
        return QStringLiteral("Extracting statement layout & transactions on-device…");
    // The counter holds finished files, so the one being read is one higher: 1 done of 5 reads "2
    // of 5". When all 5 are done the minimum keeps it at 5 instead of 6.
    return QStringLiteral("Extracting statement %1 of %2…")
        .arg(std::min(m_extractCompletedCount + 1, m_extractTotalCount))
        .arg(m_extractTotalCount);
}

std::optional<QString> PDFStatementWorkbenchModel::statementCountBadgeText() const {
    if (m_entries.size() < 2)
        return std::nullopt;
    return countedNoun(static_cast<qint64>(m_entries.size()), QStringLiteral("Statement"));
}

std::optional<QString> PDFStatementWorkbenchModel::ocrBadgeText() const {
    const BatchStatementEntry* active = activeEntry();
    if (!active || !active->usedVisionOCR)
        return std::nullopt;
    return QStringLiteral("Tesseract OCR (%1p)").arg(active->ocrPageCount);
}

QString PDFStatementWorkbenchModel::headerSubtitle() const {
    if (const BatchStatementEntry* active = activeEntry())
        return active->fileName;
    return QStringLiteral("Select one or multiple bank, savings, or credit card PDF statements or scanned photos.");
}

QString PDFStatementWorkbenchModel::balancedCountText() const {
    return QStringLiteral("%1 Balanced").arg(balancedStatementCount());
}

std::optional<QString> PDFStatementWorkbenchModel::flaggedCountText() const {
    const int flagged = flaggedStatementCount();
    if (flagged < 1)
        return std::nullopt;
    return QStringLiteral("%1 Flagged").arg(flagged);
}

QString PDFStatementWorkbenchModel::totalTransactionsText() const { return rowCountText(totalIncludedTransactions()); }

QString PDFStatementWorkbenchModel::rowCountText(int count) { return QStringLiteral("%1 tx").arg(count); }

QString PDFStatementWorkbenchModel::accountMenuLabel(const ledra::Account& account) {
    if (!account.accountNumberLast4)
        return account.name;
    return account.name + QStringLiteral(" ••••") + *account.accountNumberLast4;
}

QString PDFStatementWorkbenchModel::pageButtonText(const ledra::ExtractedStatementRow& statementRow) {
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
    if (!active)
        return std::nullopt;
    return active->fileURL;
}

bool PDFStatementWorkbenchModel::activeEntryIsPDF() const {
    const std::optional<QUrl> url = activeFileURL();
    return url && isPDFFile(*url);
}

bool PDFStatementWorkbenchModel::isPDFFile(const QUrl& fileURL) {
    const QString name = fileURL.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Judged by name alone, without opening the file. Only the part after the last dot counts, so
    // "march.2024.PDF" is a PDF, while a name without a dot is not.
    return dot >= 0 && name.mid(dot + 1).toLower() == QLatin1String("pdf");
}

void PDFStatementWorkbenchModel::loadPreviewForSelectedEntry() {
    // The page goes back to the first before the new file is announced, so a page number from the
    // previous file is not applied to the next one.
    setCurrentPageIndex(0);
    // Until a view reports the new count through setActiveDocumentPageCount, zero hides the page
    // arrows, makes goToNextPage do nothing and lets pageLabel say "Page 1 of 1".
    if (m_activeDocumentPageCount != 0) {
        m_activeDocumentPageCount = 0;
        Q_EMIT activeDocumentPageCountChanged();
    }
    // Emitted last and unconditionally. A view may open the file and report its page count
    // straight from this signal, and a reset placed after it would wipe that count.
    Q_EMIT activePreviewChanged();
}

void PDFStatementWorkbenchModel::setActiveDocumentPageCount(int pageCount) {
    pageCount = std::max(pageCount, 0);
    if (pageCount == m_activeDocumentPageCount)
        return;
    m_activeDocumentPageCount = pageCount;
    Q_EMIT activeDocumentPageCountChanged();
}

void PDFStatementWorkbenchModel::goToPreviousPage() { setCurrentPageIndex(std::max(m_currentPageIndex - 1, 0)); }

void PDFStatementWorkbenchModel::goToNextPage() {
    // Without a count the limit below would be -1, which setCurrentPageIndex raises to 0, so the
    // preview would jump back to the first page.
    if (m_activeDocumentPageCount < 1)
        return;
    // On the last of 5 pages the index is 4 and min(5, 4) leaves it at 4, so no signal is sent.
    setCurrentPageIndex(std::min(m_currentPageIndex + 1, m_activeDocumentPageCount - 1));
}

QString PDFStatementWorkbenchModel::pageLabel() const {
    if (activeEntryIsPDF() && m_activeDocumentPageCount > 1)
        return QStringLiteral("Page %1 of %2").arg(m_currentPageIndex + 1).arg(m_activeDocumentPageCount);
    return QStringLiteral("Page 1 of 1");
}

void PDFStatementWorkbenchModel::requestZoom(int direction) {
    // Any value other than 1 or -1 is taken as a request to fit.
    m_zoomDirection = (direction == 1 || direction == -1) ? direction : 0;
    // The counter is what marks a new request: two zooms in the same direction leave
    // m_zoomDirection equal, yet each has to act. The direction is stored first, so it is right
    // when the signal arrives.
    ++m_zoomTrigger;
    Q_EMIT zoomRequested();
}

// MARK: Helpers

int PDFStatementWorkbenchModel::compareFileNames(const QString& a, const QString& b) {
    // Sorts by the first pair of pieces that differs. For "Statement 2.pdf" and "Statement 10.pdf"
    // the first pieces match, then 2 against 10 gives -1, where plain text order would put 10
    // first.
    const std::vector<NamePiece> left = namePieces(a);
    const std::vector<NamePiece> right = namePieces(b);
    const size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i) {
        int order = 0;
        // Values are compared only when both pieces are digits; a digit run against other text
        // falls back to text order.
        if (left[i].isNumber && right[i].isNumber)
            order = compareNumbers(left[i].text, right[i].text);
        else
            order = left[i].text.compare(right[i].text, Qt::CaseInsensitive);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    // All shared pieces are equal here, so the name with pieces left over goes last.
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    // Zero does not mean identical names: "a01.pdf" and "A1.pdf" compare as equal, since letter
    // case and leading zeros are ignored.
    return 0;
}

ledra::StatementAccountStyle PDFStatementWorkbenchModel::impliedStyle(ledra::AccountType type) {
    return isCardType(type) ? ledra::StatementAccountStyle::creditCard
                            : ledra::StatementAccountStyle::checkingOrSavings;
}

// MARK: Private

void PDFStatementWorkbenchModel::setErrorMessage(std::optional<QString> message) {
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void PDFStatementWorkbenchModel::setExtracting(bool extracting) {
    if (extracting == m_isExtracting)
        return;
    m_isExtracting = extracting;
    Q_EMIT extractionChanged();
}

void PDFStatementWorkbenchModel::setStaging(bool staging) {
    // An unchanged flag still emits, because stagingChanged also reports the staging counts. The
    // batch signal is left out in that case, as canStage depends on the flag and not on the
    // counts.
    if (staging == m_isStaging) {
        Q_EMIT stagingChanged();
        return;
    }
    m_isStaging = staging;
    Q_EMIT stagingChanged();
    Q_EMIT batchViewChanged();
}

void PDFStatementWorkbenchModel::setAccountIdQuietly(std::optional<QString> accountId) {
    if (accountId == m_selectedAccountId)
        return;
    m_selectedAccountId = std::move(accountId);
    Q_EMIT selectedAccountIdChanged();
    // The target account is part of what canStage tests, so the stage button has to be judged
    // again.
    Q_EMIT batchViewChanged();
}

// Changes the style without reading the statements again, so the rows still reflect the old one
// until the caller reparses, as setAccountStyle does.
void PDFStatementWorkbenchModel::setStyleQuietly(ledra::StatementAccountStyle style) {
    if (style == m_accountStyle)
        return;
    m_accountStyle = style;
    Q_EMIT accountStyleChanged();
    // Balance checks, flags and labels take the style as input, so they can change even before any
    // reparse.
    Q_EMIT batchViewChanged();
}

// Takes both settings together so that changing the pair, as a profile can, sends one signal and
// not two.
void PDFStatementWorkbenchModel::setParserSettingsQuietly(bool hasRunningBalanceCol, bool invertAllSigns) {
    if (hasRunningBalanceCol == m_hasRunningBalanceCol && invertAllSigns == m_invertAllSigns)
        return;
    m_hasRunningBalanceCol = hasRunningBalanceCol;
    m_invertAllSigns = invertAllSigns;
    Q_EMIT parserSettingsChanged();
}

// Only marks the profile as picked; its settings are applied by setSelectedProfileId.
void PDFStatementWorkbenchModel::setSelectedProfileIdQuietly(std::optional<QString> profileId) {
    if (profileId == m_selectedProfileId)
        return;
    m_selectedProfileId = std::move(profileId);
    Q_EMIT selectedProfileIdChanged();
}

// Asked anew at each call, so the date is not frozen at the moment the sheet opened.
ledra::LocalDate PDFStatementWorkbenchModel::today() const { return m_today ? m_today() : ledra::LocalDate::today(); }

// The pointer leads into m_entries and goes stale once that list is replaced or resized. Finish
// writing through it before emitting anything, since a slot may start a new batch, and then call
// one of the notify methods, as nothing is announced here.
BatchStatementEntry* PDFStatementWorkbenchModel::mutableEntry(const QString& entryId) {
    for (BatchStatementEntry& candidate : m_entries)
        if (candidate.id == entryId)
            return &candidate;
    return nullptr;
}

// Null when either id is unknown, which lets an edit for a vanished row end quietly. The pointer
// also goes stale when rows are added to or removed from its entry.
ledra::ExtractedStatementRow* PDFStatementWorkbenchModel::mutableRow(const QString& entryId, const QString& rowId) {
    BatchStatementEntry* owner = mutableEntry(entryId);
    if (!owner)
        return nullptr;
    for (ledra::ExtractedStatementRow& candidate : owner->extracted.rows)
        if (candidate.id == rowId)
            return &candidate;
    return nullptr;
}

void PDFStatementWorkbenchModel::notifyEntry(const QString& entryId) {
    Q_EMIT entryChanged(entryId);
    Q_EMIT batchViewChanged();
}

// Signals go from narrow to wide: rowChanged, then entryChanged and batchViewChanged through
// notifyEntry. One row edit therefore refreshes the row, its statement's balance and the batch
// totals.
void PDFStatementWorkbenchModel::notifyRow(const QString& entryId, const QString& rowId) {
    Q_EMIT rowChanged(entryId, rowId);
    notifyEntry(entryId);
}

// For changes to the list itself, where views have to rebuild the rows; notifyRow is enough when
// only the fields of one row differ.
void PDFStatementWorkbenchModel::notifyRows(const QString& entryId) {
    Q_EMIT rowsReset(entryId);
    notifyEntry(entryId);
}

QString PDFStatementWorkbenchModel::newEntityId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// A value and a stream pointer, in the namespace of the type, is the form GoogleTest looks for
// when it prints a value in a failed comparison. The kind appears as its number because an enum
// class has no stream output of its own.
void PrintTo(const PDFStatementWorkbenchModel::SidebarStatus& status, std::ostream* out) {
    *out << "SidebarStatus{kind: " << static_cast<int>(status.kind) << ", text: \"" << status.text.toStdString()
         << "\"}";
}

void PrintTo(const PDFStatementWorkbenchModel::BalanceBar& bar, std::ostream* out) {
    // Lists the fields in the order they are declared. A field added to BalanceBar needs a line
    // here too, or two bars that differ only in that field would print alike.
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
