/*
 * Collects mortgage PDFs into two lists, monthly statements and Form 1098s, and books the included
 * ones to the selected loan. loadFiles() starts a chain: readNext() hands one path to the
 * extractor, whose callback parses the text and calls readNext() again, until finishLoad() merges
 * the new items. Continuity issues and checking matches are derived from the statements, so they
 * are rebuilt after a load or an edit. commit() copies its input and imports in the background, so
 * a result may arrive after the model is gone. m_mode decides which list the preview, the button
 * and the import use.
 */
#include "ViewModels/Loans/MortgageDocumentWorkbenchModel.h"

#include "App/AppState.h"
#include "App/StateOwnedTasks.h"
#include "ImportExport/Documents/MortgageDocumentParser.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/BackgroundTasks.h"
#include "Services/Import/DocumentExtractionJob.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Loans/LoanService.h"

#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace quillfen {

using ledra::MortgageDocumentKind;

namespace {

// Adds a plain "s" for any count but 1, so 0 gives "0 Statements" and 1 gives "1 Statement". The
// noun must therefore form its plural that way.
QString counted(std::int64_t count, const QString& noun) {
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

// One date of the three is enough to count as dated. loadFiles() results, edits and commit() all
// go by this same test.
bool isUndated(const ledra::ParsedMortgageStatement& statement) {
    return !statement.statementDate && !statement.paymentDueDate && !statement.paymentPostedDate;
}

// Reads through a job of its own per file, so a late report of an earlier file never mixes in.
MortgageDocumentWorkbenchModel::Extractor jobExtractor(QObject* owner) {
    // The owner is the context of the connections below, so they end with it and no callback
    // reaches a destroyed model.
    return [owner](const QString& path, std::function<void(const ExtractedPDFDocument&)> done,
                   std::function<void(const QString&)> failed) {
        auto* job = new DocumentExtractionJob(owner);
        QObject::connect(job, &DocumentExtractionJob::statementExtracted, owner,
                         [job, done](const ExtractedPDFDocument& document) {
                             // deleteLater() waits for the event loop, so the job is still alive
                             // while its own signal is being handled. That matters because done()
                             // goes straight on to start the next file.
                             job->deleteLater();
                             done(document);
                         });
        QObject::connect(job, &DocumentExtractionJob::failed, owner, [job, failed](const QString& message) {
            job->deleteLater();
            failed(message);
        });
        // A cancelled job is passed on as a failure. Without a report of some kind the load would
        // wait for this file forever and m_loading would stay set.
        QObject::connect(job, &DocumentExtractionJob::cancelled, owner, [job, failed] {
            job->deleteLater();
            failed(QStringLiteral("The reading was cancelled."));
        });
        // Started last, with the three outcomes already connected, so that even an immediate
        // report is heard.
        job->startStatement(QUrl::fromLocalFile(path));
    };
}

} // namespace

MortgageDocumentWorkbenchModel::MortgageDocumentWorkbenchModel(AppState& state, ledra::LedraVault& vault,
                                                               std::optional<QString> preselectedLoanAccountId,
                                                               MortgageDocumentKind mode, Extractor extractor,
                                                               TodayProvider today, QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault), m_extractor(std::move(extractor)), m_today(std::move(today)),
      m_mode(mode) {
    // An empty std::function would throw when called, so the default reader takes its place here,
    // before any load can start.
    if (!m_extractor)
        m_extractor = jobExtractor(this);
    // If the loans can't be fetched the model still opens, with an empty list. No loan can then be
    // selected, and canImport() stays false.
    try {
        m_loans = m_vault.loans().fetchLoanSummaries();
    } catch (const std::exception&) {
        m_loans.clear();
    }
    // An unknown or absent preselection leaves no loan chosen, and the first listed one is taken
    // instead. The matches need no refresh after that direct assignment, as no statement is loaded
    // yet.
    selectLoan(preselectedLoanAccountId);
    if (!m_selectedLoan && !m_loans.empty())
        m_selectedLoan = m_loans.front().account.id;
}

MortgageDocumentWorkbenchModel::~MortgageDocumentWorkbenchModel() = default;

void MortgageDocumentWorkbenchModel::setMode(MortgageDocumentKind mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
    // The selected item of each list is kept, but activeDocument() now looks in the other list, so
    // the preview has to update too.
    Q_EMIT selectionChanged();
}

void MortgageDocumentWorkbenchModel::selectLoan(const std::optional<QString>& accountId) {
    const bool listed = accountId && std::any_of(m_loans.begin(), m_loans.end(),
                                                 [&](const auto& loan) { return loan.account.id == *accountId; });
    m_selectedLoan = listed ? accountId : std::nullopt;
    // Matches are looked up for one particular loan, so those of the previous choice must go
    // before views are told of the change.
    refreshCheckingMatches();
    Q_EMIT changed();
}

void MortgageDocumentWorkbenchModel::selectStatement(const QString& id) {
    // The id is stored without a check. One that isn't in the list makes selectedStatement()
    // return null.
    m_selectedStatement = id;
    Q_EMIT selectionChanged();
}

void MortgageDocumentWorkbenchModel::selectForm(const QString& id) {
    m_selectedForm = id;
    Q_EMIT selectionChanged();
}

// The pointer leads into m_statements and is good only until that vector changes, as it does in
// finishLoad() and clearCurrentList(). Keep the id rather than the pointer.
const MonthlyStatementBatchItem* MortgageDocumentWorkbenchModel::selectedStatement() const {
    // An empty optional equals no id, so having no selection ends in null without a separate test.
    const auto found = std::find_if(m_statements.begin(), m_statements.end(),
                                    [&](const auto& item) { return m_selectedStatement == item.id(); });
    return found == m_statements.end() ? nullptr : &*found;
}

const Form1098BatchItem* MortgageDocumentWorkbenchModel::selectedForm() const {
    const auto found =
        std::find_if(m_forms.begin(), m_forms.end(), [&](const auto& item) { return m_selectedForm == item.id(); });
    return found == m_forms.end() ? nullptr : &*found;
}

const ExtractedPDFDocument* MortgageDocumentWorkbenchModel::activeDocument() const {
    if (m_mode == MortgageDocumentKind::monthlyStatement) {
        const MonthlyStatementBatchItem* item = selectedStatement();
        return item ? &item->extracted : nullptr;
    }
    const Form1098BatchItem* item = selectedForm();
    return item ? &item->extracted : nullptr;
}

void MortgageDocumentWorkbenchModel::updateStatement(const QString& id,
                                                     const ledra::ParsedMortgageStatement& statement) {
    for (MonthlyStatementBatchItem& item : m_statements)
        if (item.id() == id) {
            item.document = statement;
            // The item keeps its id whatever the edited copy carries, because the selection and
            // m_matches refer to it by that id.
            item.document.id = id;
            // Once one of the dates is set the warning has served its purpose. The item is not
            // included again by this; that remains a separate step through setStatementIncluded().
            if (!isUndated(item.document))
                item.document.warnings.removeAll(QString::fromUtf8(kUndatedWarning));
        }
    // An edit can alter the dates and amounts that both checks read, so they run before changed()
    // is emitted.
    recomputeBatchChecks();
    Q_EMIT changed();
}

void MortgageDocumentWorkbenchModel::updateForm(const QString& id, const ledra::ParsedForm1098& form) {
    for (Form1098BatchItem& item : m_forms)
        if (item.id() == id) {
            item.document = form;
            item.document.id = id;
        }
    // The batch checks cover statements alone, so nothing is recomputed for a form.
    Q_EMIT changed();
}

void MortgageDocumentWorkbenchModel::setStatementIncluded(const QString& id, bool included) {
    for (MonthlyStatementBatchItem& item : m_statements)
        if (item.id() == id)
            item.isIncluded = included;
    Q_EMIT changed();
}

void MortgageDocumentWorkbenchModel::setFormIncluded(const QString& id, bool included) {
    for (Form1098BatchItem& item : m_forms)
        if (item.id() == id)
            item.isIncluded = included;
    Q_EMIT changed();
}

void MortgageDocumentWorkbenchModel::clearCurrentList() {
    if (m_mode == MortgageDocumentKind::monthlyStatement) {
        m_statements.clear();
        m_selectedStatement.reset();
        // Both hashes describe the statements just removed and would otherwise outlive them. The
        // forms have no such derived data.
        m_continuity.clear();
        m_matches.clear();
    } else {
        m_forms.clear();
        m_selectedForm.reset();
    }
    Q_EMIT changed();
    Q_EMIT selectionChanged();
}

bool MortgageDocumentWorkbenchModel::isDuplicateYear(const Form1098BatchItem& item) const {
    // An included item counts itself, hence the limit of 2. Two included forms for 2023 give 2 and
    // both are flagged; excluding one gives 1 and clears both.
    return std::count_if(m_forms.begin(), m_forms.end(), [&](const Form1098BatchItem& other) {
               return other.isIncluded && other.document.taxYear == item.document.taxYear;
           }) >= 2;
}

int MortgageDocumentWorkbenchModel::includedStatementCount() const {
    return static_cast<int>(
        std::count_if(m_statements.begin(), m_statements.end(), [](const auto& item) { return item.isIncluded; }));
}

int MortgageDocumentWorkbenchModel::includedFormCount() const {
    return static_cast<int>(
        std::count_if(m_forms.begin(), m_forms.end(), [](const auto& item) { return item.isIncluded; }));
}

bool MortgageDocumentWorkbenchModel::hasLoadedFiles() const {
    return m_mode == MortgageDocumentKind::monthlyStatement ? !m_statements.empty() : !m_forms.empty();
}

QString MortgageDocumentWorkbenchModel::importButtonTitle() const {
    if (m_mode == MortgageDocumentKind::monthlyStatement)
        return QStringLiteral("Import ") + counted(includedStatementCount(), QStringLiteral("Statement"));
    return QStringLiteral("Backfill ") + counted(includedFormCount(), QStringLiteral("Form 1098 Year"));
}

bool MortgageDocumentWorkbenchModel::canImport() const {
    const int included =
        m_mode == MortgageDocumentKind::monthlyStatement ? includedStatementCount() : includedFormCount();
    // The m_committing test keeps a second import from starting while one is running, since
    // commit() asks here first.
    return m_selectedLoan && included > 0 && !m_committing;
}

// Emits changed() even when the message is cleared. commit() relies on this to publish
// m_committing, which it sets just before calling.
void MortgageDocumentWorkbenchModel::setError(std::optional<QString> message) {
    m_errorMessage = std::move(message);
    Q_EMIT changed();
}

void MortgageDocumentWorkbenchModel::loadFiles(const QStringList& paths) {
    // A running load owns m_pending and the two m_new lists, so a second one must not reset them
    // halfway through.
    if (m_loading || paths.isEmpty())
        return;
    m_loading = true;
    m_errorMessage.reset();
    m_pending = paths;
    m_loadIndex = 0;
    m_loadTotal = static_cast<int>(paths.size());
    m_newStatements.clear();
    m_newForms.clear();
    m_firstKind.reset();
    Q_EMIT loadingChanged();
    Q_EMIT changed();
    // The new number marks the callbacks of this load. A report carrying an older number is
    // dropped both in the callbacks and in readNext().
    readNext(++m_loadGeneration);
}

void MortgageDocumentWorkbenchModel::readNext(int generation) {
    if (generation != m_loadGeneration)
        return;
    // The end of the chain, reached after the last file whether it was read or failed.
    if (m_pending.isEmpty()) {
        finishLoad();
        return;
    }
    const QString path = m_pending.takeFirst();
    const QString fileName = QFileInfo(path).fileName();
    ++m_loadIndex;
    m_progressText = QStringLiteral("Reading %1 of %2: %3…").arg(m_loadIndex).arg(m_loadTotal).arg(fileName);
    Q_EMIT loadingChanged();
    // The extractor reports later, when the model may already be destroyed. QPointer then turns
    // null and the callbacks return at once.
    QPointer<MortgageDocumentWorkbenchModel> self(this);
    m_extractor(
        path,
        [self, generation, path](const ExtractedPDFDocument& document) {
            if (!self || generation != self->m_loadGeneration)
                return;
            const QString text = document.fullExtractedText();
            const MortgageDocumentKind kind =
                ledra::MortgageDocumentParser::detectDocumentKind(text, document.fileName);
            // The first file that could be read decides which list finishLoad() shows. A file that
            // failed before it has no say.
            if (!self->m_firstKind)
                self->m_firstKind = kind;
            const ledra::LocalDate today = self->m_today();
            if (kind == MortgageDocumentKind::form1098) {
                self->m_newForms.push_back(
                    {path, ledra::MortgageDocumentParser::parseForm1098(text, document.fileName, today.year), document,
                     true});
            } else {
                // Anything not detected as a Form 1098 is treated as a monthly statement.
                MonthlyStatementBatchItem item{
                    path, ledra::MortgageDocumentParser::parseMonthlyStatement(text, document.fileName, today),
                    document, true};
                const ledra::ParsedMortgageStatement& s = item.document;
                // A statement is ticked only if it shows principal or interest paid. With
                // principal 450.00, extra 50.00 and interest 0.00 the sum is 500.00 and it is
                // included; one with nothing but an escrow amount is listed but left out until the
                // user includes it.
                item.isIncluded = (s.principalPaid + s.extraPrincipalPaid).isPositive() || s.interestPaid.isPositive();
                // A statement without any date would be booked as of today: it waits for one.
                if (isUndated(s)) {
                    item.document.warnings.append(QString::fromUtf8(kUndatedWarning));
                    item.isIncluded = false;
                }
                self->m_newStatements.push_back(std::move(item));
            }
            self->readNext(generation);
        },
        [self, generation, fileName](const QString& message) {
            if (!self || generation != self->m_loadGeneration)
                return;
            // A failed file doesn't stop the load. The message stays in place through
            // finishLoad(), and the files already read are kept; when several fail, the last
            // message is the one shown.
            self->m_errorMessage = QStringLiteral("Could not read ") + fileName + QStringLiteral(": ") + message;
            self->readNext(generation);
        });
}

void MortgageDocumentWorkbenchModel::finishLoad() {
    // Taken once, so that every comparison of the sort uses the same day. A date that changed
    // midway could give the sort a contradictory order.
    const ledra::LocalDate today = m_today();
    if (!m_newStatements.empty()) {
        for (MonthlyStatementBatchItem& item : m_newStatements)
            m_statements.push_back(std::move(item));
        // Oldest payment first, over old and new items together. The stable sort leaves statements
        // of the same date in the order they were loaded.
        std::stable_sort(m_statements.begin(), m_statements.end(), [today](const auto& a, const auto& b) {
            return a.document.effectivePaymentDate(today) < b.document.effectivePaymentDate(today);
        });
        // A selection made earlier is kept when more files are added. Only an empty one moves to
        // the first item of the sorted list.
        if (!m_selectedStatement)
            m_selectedStatement = m_statements.front().id();
    }
    if (!m_newForms.empty()) {
        for (Form1098BatchItem& item : m_newForms)
            m_forms.push_back(std::move(item));
        // Newest tax year first, the reverse of the statements.
        std::stable_sort(m_forms.begin(), m_forms.end(),
                         [](const auto& a, const auto& b) { return a.document.taxYear > b.document.taxYear; });
        if (!m_selectedForm)
            m_selectedForm = m_forms.front().id();
    }
    m_newStatements.clear();
    m_newForms.clear();
    // When no file could be read there is no first kind, and the current mode stays.
    if (m_firstKind)
        m_mode = *m_firstKind;
    // The flag and the checks are settled before any signal goes out, so a slot sees the finished
    // state and may start another load.
    m_loading = false;
    m_progressText.clear();
    recomputeBatchChecks();
    Q_EMIT loadingChanged();
    Q_EMIT changed();
    Q_EMIT selectionChanged();
}

void MortgageDocumentWorkbenchModel::recomputeBatchChecks() {
    std::vector<ledra::ParsedMortgageStatement> statements;
    statements.reserve(m_statements.size());
    // The validator takes plain documents, so they are copied out of their items in list order.
    // Excluded statements are part of the check too.
    for (const MonthlyStatementBatchItem& item : m_statements)
        statements.push_back(item.document);
    m_continuity = ledra::MortgageDocumentParser::validateBatchContinuity(statements, m_today());
    refreshCheckingMatches();
}

// Builds the matches anew and replaces the old ones as a whole, so none remain for removed items
// or another loan. It emits nothing; the callers do that once their own changes are complete.
void MortgageDocumentWorkbenchModel::refreshCheckingMatches() {
    QHash<QString, ledra::Transaction> matches;
    if (m_selectedLoan) {
        const ledra::LocalDate today = m_today();
        for (const MonthlyStatementBatchItem& item : m_statements) {
            const ledra::ParsedMortgageStatement& s = item.document;
            // Falls back on the parts when no total was read: a total of 0.00 with components
            // adding up to 1,850.00 is looked up as 1,850.00. If that sum isn't positive either,
            // there is nothing to search for.
            const ledra::MoneyAmount amount = s.totalPayment.isPositive() ? s.totalPayment : s.componentSum();
            if (!amount.isPositive())
                continue;
            // Caught inside the loop, so one failing lookup doesn't cost the other statements
            // their match.
            try {
                if (auto match = m_vault.loans().findMatchingCheckingTransaction(*m_selectedLoan,
                                                                                 s.effectivePaymentDate(today), amount))
                    matches.insert(item.id(), *match);
            } catch (const std::exception&) {
                // a failed lookup counts as no match
            }
        }
    }
    m_matches = std::move(matches);
}

QString MortgageDocumentWorkbenchModel::statementToast(const ledra::MortgageBatchImportResult& result, int submitted) {
    // This piece is always present, even as "Imported 0 mortgage statements"; the others appear
    // only when their count is above zero.
    QStringList pieces{QStringLiteral("Imported ") +
                       counted(result.importedCount, QStringLiteral("mortgage statement"))};
    if (result.matchedCheckingCount > 0)
        pieces << counted(result.matchedCheckingCount, QStringLiteral("matched Checking split"));
    if (result.skippedDuplicateCount > 0)
        pieces << counted(result.skippedDuplicateCount, QStringLiteral("duplicate")) + QStringLiteral(" skipped");
    // What was submitted but neither imported nor skipped as a duplicate. With 12 submitted, 9
    // imported and 2 duplicates, 1 remains and the toast says "1 statement had nothing to book".
    const std::int64_t unbooked = submitted - result.importedCount - result.skippedDuplicateCount;
    if (unbooked > 0)
        pieces << QString::number(unbooked) +
                      (unbooked == 1 ? QStringLiteral(" statement") : QStringLiteral(" statements")) +
                      QStringLiteral(" had nothing to book");
    if (result.archivedPDFCount > 0)
        pieces << counted(result.archivedPDFCount, QStringLiteral("PDF")) + QStringLiteral(" archived");
    if (result.failedArchiveCount > 0)
        pieces << counted(result.failedArchiveCount, QStringLiteral("PDF")) + QStringLiteral(" could not be archived");
    return pieces.join(QStringLiteral(" • "));
}

QString MortgageDocumentWorkbenchModel::formToast(const ledra::Form1098BatchImportResult& result) {
    QStringList pieces;
    if (result.propertyTaxRecordsSaved >= 1)
        pieces << QStringLiteral("Saved ") +
                      counted(result.propertyTaxRecordsSaved, QStringLiteral("Property Tax year"));
    if (result.insuranceRecordsSaved > 0)
        pieces << counted(result.insuranceRecordsSaved, QStringLiteral("Insurance year"));
    if (result.archivedPDFCount > 0)
        pieces << counted(result.archivedPDFCount, QStringLiteral("Form 1098 PDF")) + QStringLiteral(" attached");
    if (result.failedArchiveCount > 0)
        pieces << counted(result.failedArchiveCount, QStringLiteral("PDF")) + QStringLiteral(" could not be archived");
    // Reached with no pieces only if nothing was saved, attached or failed to archive. An attached
    // PDF alone is enough for a normal toast.
    return pieces.isEmpty() ? QStringLiteral("No tax or insurance totals found to save")
                            : pieces.join(QStringLiteral(" • "));
}

void MortgageDocumentWorkbenchModel::commit() {
    if (!canImport())
        return;
    // The worker gets copies of the loan id, the options and the items, so later edits in the
    // sheet can't reach a running import. The vault and the state are passed as pointers and must
    // outlive the run; the model need not, being held by QPointer.
    const QString loanId = *m_selectedLoan;
    const bool archive = m_archivePDFs;
    ledra::LedraVault* vault = &m_vault;
    AppState* state = &m_state;
    QPointer<MortgageDocumentWorkbenchModel> self(this);
    auto fail = [self](const QString& message) {
        if (!self)
            return;
        // Cleared before setError(), whose changed() makes the views ask canImport() again.
        self->m_committing = false;
        self->setError(message);
    };

    if (m_mode == MortgageDocumentKind::monthlyStatement) {
        std::vector<ledra::LoanService::StatementImportItem> items;
        for (const MonthlyStatementBatchItem& item : m_statements) {
            if (!item.isIncluded)
                continue;
            // The included statements are checked before anything is submitted, so a single
            // undated one holds back the whole batch and leaves m_committing untouched. The user
            // may have included it by hand despite its warning.
            if (isUndated(item.document)) {
                setError(QStringLiteral("Set the Payment Date of ") + item.extracted.fileName +
                         QStringLiteral(" before importing: it has no statement, due or posted date."));
                return;
            }
            // The bytes archived are those that were read, never the file as it may be now.
            items.push_back(
                {item.document, archive ? std::optional<QByteArray>(item.extracted.fileData) : std::nullopt});
        }
        // Set before the task starts, so canImport() already refuses another commit() when
        // changed() is emitted on the next line.
        m_committing = true;
        setError(std::nullopt);
        const ledra::MortgageStatementImportMode mode = m_importMode;
        const bool updateEscrow = m_updateEscrowBalance;
        const int submitted = static_cast<int>(items.size());
        // The import belongs to the central state: it reports even when the sheet has closed.
        auto* run = new StateOwnedTasks(m_state, {});
        run->tasks().run<ledra::MortgageBatchImportResult>(
            [vault, loanId, items, mode, updateEscrow, archive] {
                // Runs in the background and uses only its captured copies and the vault, not the
                // model. A null attachment service goes with items that carry no file bytes.
                return vault->loans().importMortgageStatements(loanId, items, mode, updateEscrow,
                                                               archive ? &vault->attachments() : nullptr);
            },
            [self, state, fail, submitted, run](BackgroundResult<ledra::MortgageBatchImportResult> result) {
                run->deleteLater();
                // The error goes to the sheet while it exists, otherwise to the central state, so
                // a failure is reported either way.
                if (!result.succeeded()) {
                    if (self)
                        fail(result.errorMessage);
                    else
                        state->setErrorMessage(result.errorMessage);
                    return;
                }
                // statementToast() is static and the state is captured separately, so this works
                // without the model.
                state->showToast(statementToast(*result.value, submitted));
                if (self) {
                    // Reset before the signals, so that listeners of finished() find the model
                    // idle.
                    self->m_committing = false;
                    Q_EMIT self->changed();
                    Q_EMIT self->finished();
                }
            });
        Q_EMIT changed();
        return;
    }

    // Forms take the same route as statements, but without a date check, an import mode or the
    // escrow option.
    std::vector<ledra::LoanService::Form1098ImportItem> items;
    for (const Form1098BatchItem& item : m_forms)
        if (item.isIncluded)
            items.push_back(
                {item.document, archive ? std::optional<QByteArray>(item.extracted.fileData) : std::nullopt});
    m_committing = true;
    setError(std::nullopt);
    auto* run = new StateOwnedTasks(m_state, {});
    run->tasks().run<ledra::Form1098BatchImportResult>(
        [vault, loanId, items, archive] {
            return vault->loans().importForm1098Batch(loanId, items, archive ? &vault->attachments() : nullptr);
        },
        [self, state, fail, run](BackgroundResult<ledra::Form1098BatchImportResult> result) {
            run->deleteLater();
            if (!result.succeeded()) {
                if (self)
                    fail(result.errorMessage);
                else
                    state->setErrorMessage(result.errorMessage);
                return;
            }
            // Shown before the model is looked at, as with statements, because the sheet may be
            // closed by now.
            state->showToast(formToast(*result.value));
            if (self) {
                self->m_committing = false;
                Q_EMIT self->changed();
                Q_EMIT self->finished();
            }
        });
    Q_EMIT changed();
}

} // namespace quillfen
