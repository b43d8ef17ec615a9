// The batch side of the PDF statement workbench: reading the chosen files one after another,
// detecting the account and profile, parsing every statement, and the user's corrections of
// entries and rows.
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "ImportExport/Statements/Pdf/PDFStatementParser.h"
#include "ImportExport/Statements/StatementAccountMatch.h"
#include "Models/Values/MoneyAmount.h"
#include "Services/Import/DocumentExtractionJob.h"
#include "ViewModels/Common/TypedDate.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace quillfen {

namespace {

// The account kind that suits a statement of the detected style: cards and lines of credit for
// card statements, checking and savings for everything else.
bool suitsStyle(ledra::AccountType type, ledra::StatementAccountStyle style) {
    if (style == ledra::StatementAccountStyle::creditCard)
        return type == ledra::AccountType::creditCard || type == ledra::AccountType::lineOfCredit;
    return type == ledra::AccountType::checking || type == ledra::AccountType::savings;
}

// A balance that was not found gives an empty field rather than a zero, so it stays
// distinguishable from a balance that really is zero.
QString editText(const std::optional<ledra::MoneyAmount>& amount) {
    return amount ? fieldText(*amount) : QString();
}

// The amount with the other sign; none for the smallest amount, which has no positive twin (it
// can be typed into a row's amount field).
std::optional<ledra::MoneyAmount> turnedRound(ledra::MoneyAmount amount) {
    // The raw range runs from -9223372036854775808 to 9223372036854775807, so negating the lowest
    // value would overflow.
    if (amount.rawValue() == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return amount.negated();
}

} // namespace

// MARK: Batch

void PDFStatementWorkbenchModel::loadDocuments(const std::vector<QUrl>& fileURLs) {
    // The batch being written stays on screen until its staging run reports: a new batch would
    // take over its toast (counting nothing) and be closed by it.
    if (m_isStaging) return;
    // The job of an earlier run goes before the run lists are replaced, because its handlers write
    // into the last entry of m_runEntries.
    cutLooseJob();
    std::vector<QUrl> sorted = fileURLs;
    // The sort is stable, so files with equal names, say from two folders, keep the order they
    // were chosen in. This order carries through to m_entries, and with it to the file that is
    // probed for the account and the entry selected first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QUrl& a, const QUrl& b) {
        return compareFileNames(a.fileName(), b.fileName()) < 0;
    });

    ++m_batchGeneration;
    m_stagedItemCount = m_stagedStatementCount = m_matchedCount = m_duplicateCount = 0;
    m_unarchivedFileNames.clear();
    m_runFiles = std::move(sorted);
    m_runEntries.clear();
    m_runEntries.reserve(m_runFiles.size());

    m_isExtracting = true;
    m_extractCompletedCount = 0;
    m_extractTotalCount = static_cast<int>(m_runFiles.size());
    m_extractCurrentFileName = m_runFiles.empty() ? QString() : m_runFiles.front().fileName();
    setErrorMessage(std::nullopt);
    m_entries.clear();
    // Noted before the reset so that the selection signal goes out only if there was a selection
    // to lose.
    const bool hadSelection = m_selectedEntryId.has_value();
    m_selectedEntryId.reset();
    Q_EMIT extractionChanged();
    Q_EMIT entriesChanged();
    if (hadSelection) Q_EMIT selectedEntryIdChanged();
    Q_EMIT batchViewChanged();
    loadPreviewForSelectedEntry();
    // This comes last because an empty list of files runs straight through finishRun before the
    // call returns, and that needs all the state above to be in place.
    readNextFile();
}

// Cancelling also drops the files already read in this run: they reach m_entries only through
// finishRun, and loadDocuments has already emptied m_entries.
void PDFStatementWorkbenchModel::cancelExtraction() {
    if (!m_isExtracting) return;
    discardRun();
    setExtracting(false);
    Q_EMIT batchViewChanged();
}

// The job is let go before the lists are emptied, since its handlers call back() on m_runEntries,
// which must not be done on an empty vector.
void PDFStatementWorkbenchModel::discardRun() {
    cutLooseJob();
    m_runFiles.clear();
    m_runEntries.clear();
}

// The job may be in the middle of a file: it is told to stop and deletes itself once it has,
// without reporting here.
void PDFStatementWorkbenchModel::cutLooseJob() {
    DocumentExtractionJob::abandon(m_job, this);
}

// Starts one file and returns; the job's signal leads to fileFinished, which calls this again. The
// number of entries made so far is the position in the run: with three files the calls see 0, 1
// and 2 and start a job each, and the fourth sees 3 and finishes the run.
void PDFStatementWorkbenchModel::readNextFile() {
    const size_t index = m_runEntries.size();
    if (index >= m_runFiles.size()) {
        finishRun();
        return;
    }
    const QUrl fileURL = m_runFiles[index];
    // The first file's name was already announced by loadDocuments, so the signal is sent only
    // when the name really changes.
    if (m_extractCurrentFileName != fileURL.fileName()) {
        m_extractCurrentFileName = fileURL.fileName();
        Q_EMIT extractionChanged();
    }

    BatchStatementEntry created;
    created.id = newEntityId();
    created.fileURL = fileURL;
    created.fileName = fileURL.fileName();
    // The entry is added before the job starts because both handlers fill in the last entry. A
    // file that fails keeps its entry too, which is what moves the run on to the next file.
    m_runEntries.push_back(std::move(created));

    auto* job = new DocumentExtractionJob(this);
    m_job = job;
    connect(job, &DocumentExtractionJob::statementExtracted, this, [this, job](const ExtractedPDFDocument& document) {
        // A signal from a job that is no longer the current one is ignored; otherwise its pages
        // would land in another file's entry.
        if (m_job != job) return;
        BatchStatementEntry& read = m_runEntries.back();
        read.pages = document.pages;
        read.usedVisionOCR = document.usedVisionOCR;
        read.ocrPageCount = document.ocrPageCount;
        // Cleared before fileFinished, which may start the next file and store its job in m_job;
        // clearing afterwards would lose that new job. The old job is still emitting its signal
        // here, hence deleteLater instead of delete.
        m_job.clear();
        job->deleteLater();
        fileFinished();
    });
    connect(job, &DocumentExtractionJob::failed, this, [this, job](const QString& message) {
        if (m_job != job) return;
        BatchStatementEntry& unread = m_runEntries.back();
        unread.extractionError = message;
        // An unreadable file stays in the batch with its message but is left out by default. Its
        // pages remain empty, so the parsing steps skip it.
        unread.isIncluded = false;
        m_job.clear();
        job->deleteLater();
        fileFinished();
    });
    job->startStatement(fileURL);
}

void PDFStatementWorkbenchModel::fileFinished() {
    // Failed files count as completed too, since each has an entry.
    m_extractCompletedCount = static_cast<int>(m_runEntries.size());
    Q_EMIT extractionChanged();
    readNextFile();
}

void PDFStatementWorkbenchModel::finishRun() {
    m_entries = std::move(m_runEntries);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
    // run counts its entries.
    m_runEntries.clear();
    m_runFiles.clear();
    // Parsing comes before the first entry is selected and the preview loaded, so both work on
    // finished entries. It returns early without any signal if no file gave pages, which is why
    // the signals below are sent in every case.
    detectAccountAndParseAll();
    m_selectedEntryId = m_entries.empty() ? std::nullopt : std::optional<QString>(m_entries.front().id);
    Q_EMIT selectedEntryIdChanged();
    Q_EMIT entriesChanged();
    loadPreviewForSelectedEntry();
    setExtracting(false);
    Q_EMIT batchViewChanged();
}

// The first statement with pages speaks for the whole batch: it is parsed once without profile or
// account hint, and what it shows picks the account and settings used for all entries.
void PDFStatementWorkbenchModel::detectAccountAndParseAll() {
    const auto firstRead = std::find_if(m_entries.begin(), m_entries.end(),
                                        [](const BatchStatementEntry& e) { return !e.pages.empty(); });
    if (firstRead == m_entries.end()) return;
    const ledra::ExtractedPDFStatement probe =
        ledra::PDFStatementParser::parse(firstRead->pages, std::nullopt, std::nullopt, today());

    // A preselected account stays; only a profile of its own may move it.
    if (!m_preselectedAccountId) {
        const std::vector<ledra::Account> candidates = openAccounts();
        std::optional<QString> detected;
        // The last four digits are tried first; the institution's name is a fallback, used only
        // when they give no account.
        if (probe.accountLast4)
            detected = ledra::StatementAccountMatch::accountIdEndingIn(candidates, *probe.accountLast4);
        if (!detected && probe.detectedInstitution && !probe.detectedInstitution->isEmpty()) {
            const QString& institution = *probe.detectedInstitution;
            for (const ledra::Account& account : candidates) {
                if (!suitsStyle(account.type, probe.detectedStyle)) continue;
                // The account's own name is consulted only if it has no institution name. An
                // account whose institution name differs is passed over even if its name would
                // match, and the first match in the list wins.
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

    // The first profile that passes either test is taken, so the order of the saved profiles
    // matters: an earlier keyword match beats a later profile tied to the selected account. Only
    // the keyword test also requires the style to agree.
    for (const ledra::PDFStatementProfile& profile : m_savedProfiles) {
        const bool byAccount =
            profile.defaultAccountId && m_selectedAccountId && *profile.defaultAccountId == *m_selectedAccountId;
        const bool byKeyword = !profile.institutionKeyword.isEmpty() && probe.detectedInstitution &&
                               probe.detectedInstitution->contains(profile.institutionKeyword, Qt::CaseInsensitive) &&
                               profile.accountStyle == probe.detectedStyle;
        if (byAccount || byKeyword) {
            // A copy is applied, so the values do not depend on m_savedProfiles staying untouched
            // while the selection and settings change.
            const ledra::PDFStatementProfile matched = profile;
            setSelectedProfileIdQuietly(matched.id);
            applyProfile(matched);
            return;
        }
    }

    const std::optional<ledra::Account> account = selectedAccount();
    const ledra::StatementAccountStyle style = account ? impliedStyle(account->type) : probe.detectedStyle;
    setStyleQuietly(style);
    // Without a profile, a running balance column is assumed for everything but card statements,
    // and signs are taken as printed.
    setParserSettingsQuietly(style != ledra::StatementAccountStyle::creditCard, false);
    reparseAllEntries();
}

// Parses again from the stored pages, so no file is read twice. The extracted data is replaced as
// a whole: corrected rows, added rows and typed balances are lost, while an entry's own included
// flag survives.
void PDFStatementWorkbenchModel::reparseAllEntries() {
    ledra::PDFStatementProfile working;
    working.id = newEntityId();
    working.name = QStringLiteral("Active");
    working.accountStyle = m_accountStyle;
    working.invertSigns = m_invertAllSigns;
    working.hasRunningBalanceColumn = m_hasRunningBalanceCol;
    working.createdAt = QDateTime::currentDateTimeUtc();
    std::optional<ledra::AccountType> hint;
    if (const std::optional<ledra::Account> account = selectedAccount()) hint = account->type;
    // Taken once, so that all statements are read against the same day even if midnight passes
    // during the loop.
    const ledra::LocalDate reference = today();

    for (BatchStatementEntry& statement : m_entries) {
        if (statement.pages.empty()) continue;
        statement.extracted = ledra::PDFStatementParser::parse(statement.pages, working, hint, reference);
        statement.openingBalanceText = editText(statement.extracted.openingBalance);
        statement.endingBalanceText = editText(statement.extracted.endingBalance);
    }
    Q_EMIT entriesChanged();
    Q_EMIT batchViewChanged();
}

void PDFStatementWorkbenchModel::applyProfile(const ledra::PDFStatementProfile& profile) {
    ledra::StatementAccountStyle style = profile.accountStyle == ledra::StatementAccountStyle::automatic
                                             ? ledra::StatementAccountStyle::checkingOrSavings
                                             : profile.accountStyle;
    // No selected account also counts as different, so the profile's account is then taken. If
    // that account is not among the open ones, the selection and the profile's style both stay.
    if (profile.defaultAccountId && *profile.defaultAccountId != m_selectedAccountId) {
        const std::vector<ledra::Account> accounts = openAccounts();
        const auto target = std::find_if(accounts.begin(), accounts.end(),
                                         [&](const ledra::Account& a) { return a.id == *profile.defaultAccountId; });
        // Moving to another account reads in that account's style, whatever the profile says.
        if (target != accounts.end()) {
            setAccountIdQuietly(target->id);
            style = impliedStyle(target->type);
        }
    }
    setStyleQuietly(style);
    setParserSettingsQuietly(profile.hasRunningBalanceColumn, profile.invertSigns);
    // The settings must be stored before this call, which builds its working profile from the
    // members and not from the profile passed in.
    reparseAllEntries();
}

void PDFStatementWorkbenchModel::setEntryIncluded(const QString& entryId, bool included) {
    BatchStatementEntry* target = mutableEntry(entryId);
    if (!target || target->isIncluded == included) return;
    target->isIncluded = included;
    notifyEntry(entryId);
}

// The text is kept as typed, without being checked here; the balance the parser extracted is not
// changed.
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

// Only the row amounts turn, for example a raw -2500 becomes 2500; the opening and ending balances
// keep their signs.
void PDFStatementWorkbenchModel::flipEntrySigns(const QString& entryId) {
    BatchStatementEntry* target = mutableEntry(entryId);
    if (!target || target->extracted.rows.empty()) return;
    // A row that cannot be turned round keeps its amount; the others are flipped.
    for (ledra::ExtractedStatementRow& statementRow : target->extracted.rows)
        if (const std::optional<ledra::MoneyAmount> flipped = turnedRound(statementRow.amount))
            statementRow.amount = *flipped;
    notifyRows(entryId);
}

void PDFStatementWorkbenchModel::addBlankRow(const QString& entryId) {
    BatchStatementEntry* target = mutableEntry(entryId);
    if (!target) return;
    ledra::ExtractedStatementRow added;
    added.id = newEntityId();
    // The new row belongs to the page on screen, so jumpToRowPage leads back to it.
    added.pageIndex = m_currentPageIndex;
    added.date = target->extracted.periodEnd.value_or(today());
    added.payee = QStringLiteral("New Transaction");
    added.amount = ledra::MoneyAmount::fromRaw(-100000);
    added.isIncluded = true;
    target->extracted.rows.insert(target->extracted.rows.begin(), std::move(added));
    notifyRows(entryId);
}

void PDFStatementWorkbenchModel::setAllRowsIncluded(const QString& entryId, bool included) {
    BatchStatementEntry* target = mutableEntry(entryId);
    if (!target) return;
    bool changed = false;
    for (ledra::ExtractedStatementRow& statementRow : target->extracted.rows) {
        // The comparison has to come before the assignment below, which would hide the difference.
        // One signal then covers all rows.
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

// False means the row is unknown or the text is not an amount, and nothing was stored. Typing the
// same amount again returns true but sends no signal.
bool PDFStatementWorkbenchModel::setRowAmountText(const QString& entryId, const QString& rowId, const QString& text) {
    ledra::ExtractedStatementRow* target = mutableRow(entryId, rowId);
    if (!target) return false;
    const std::optional<ledra::MoneyAmount> amount = readTypedAmount(text);
    if (!amount) return false;
    if (*amount != target->amount) {
        target->amount = *amount;
        notifyRow(entryId, rowId);
    }
    return true;
}

std::optional<ledra::LocalDate> PDFStatementWorkbenchModel::parseRowDate(const QString& text) {
    return TypedDate::parse(text);
}

// Follows the same contract as setRowAmountText: false leaves the row as it was, and an unchanged
// date is accepted silently.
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
    // An unknown row and an amount that cannot be turned round both end up empty here, so one
    // check covers them.
    const std::optional<ledra::MoneyAmount> flipped = target ? turnedRound(target->amount) : std::nullopt;
    if (!flipped) return;
    target->amount = *flipped;
    notifyRow(entryId, rowId);
}

void PDFStatementWorkbenchModel::removeRow(const QString& entryId, const QString& rowId) {
    BatchStatementEntry* owner = mutableEntry(entryId);
    if (!owner) return;
    std::vector<ledra::ExtractedStatementRow>& rows = owner->extracted.rows;
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const ledra::ExtractedStatementRow& r) { return r.id == rowId; });
    if (found == rows.end()) return;
    rows.erase(found);
    // The set of rows has changed, so the whole list is announced rather than a single row.
    notifyRows(entryId);
}

void PDFStatementWorkbenchModel::jumpToRowPage(const QString& entryId, const QString& rowId) {
    if (const std::optional<ledra::ExtractedStatementRow> target = row(entryId, rowId))
        setCurrentPageIndex(static_cast<int>(target->pageIndex));
}

} // namespace quillfen
