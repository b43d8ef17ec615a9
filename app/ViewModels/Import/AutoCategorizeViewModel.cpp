/*
 * Turns previewed vendor proposals into editable rows, and the edited rows into two batches of
 * vault writes. Both vault jobs go through m_runner as a closure that works on captured values and
 * returns a second closure, which alone touches the model again. Edits fetch a row with rowAt,
 * change it in place and emit rowsChanged. Counts and filtered lists are computed from m_rows on
 * each call, so there is no cached total to keep in step.
 */
#include "ViewModels/Import/AutoCategorizeViewModel.h"
#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "Models/Import/AutoCategorizationUndoBatch.h"
#include "Models/Import/VendorCategorizationResult.h"
#include "Persistence/LedraVault.h"
#include "Services/Import/ImportService.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <QFuture>
#include <QList>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

namespace quillfen {

namespace {

// The list of running futures is shared by the vault-change handler and every copy of the returned
// runner. It has no lock, so the runner has to be called on the state's thread, where the handler
// runs too.
AutoCategorizeViewModel::TaskRunner defaultRunner(AppState& state) {
    // The work reads the vault through a plain pointer, so the vault may go only once the work has
    // finished: AppState announces a replaced (or released) vault, and the workers are waited for.
    // Only the worker part is waited on; its continuation runs later on this thread, and finds the
    // vault changed.
    auto running = std::make_shared<QList<QFuture<void>>>();
    QObject::connect(&state, &AppState::vaultAboutToChange, &state, [running] {
        for (QFuture<void>& work : *running)
            work.waitForFinished();
        running->clear();
    });
    // The QPointer turns null when the state is destroyed. A call after that drops the work
    // entirely: neither the job nor its completion runs.
    return [context = QPointer<AppState>(&state), running](std::function<std::function<void()>()> work) {
        if (!context)
            return;
        QFuture<std::function<void()>> worker = QtConcurrent::run(std::move(work));
        // Finished futures are dropped on each new call, otherwise the list would grow until the
        // next vault change.
        running->removeIf([](const QFuture<void>& done) { return done.isFinished(); });
        // The QFuture<void> copy gives up the result type but still refers to the same job, so
        // waiting on it waits for that job.
        running->append(QFuture<void>(worker));
        // The continuation runs on the state's thread and not at all once the state is gone.
        worker.then(context.data(), [](std::function<void()> done) {
            // The work may return an empty function when it has nothing to deliver; calling one
            // would throw std::bad_function_call.
            if (done)
                done();
        });
    };
}

// Adds to the end of both lists and leaves the id and summary of the target alone, so the caller
// sets those itself.
void appendBatch(ledra::AutoCategorizationUndoBatch& into, const ledra::AutoCategorizationUndoBatch& from) {
    into.snapshots.insert(into.snapshots.end(), from.snapshots.begin(), from.snapshots.end());
    into.createdRuleIds.insert(into.createdRuleIds.end(), from.createdRuleIds.begin(), from.createdRuleIds.end());
}

// Looks at the proposal, not at what the user chose later. A vendor without a suggestion therefore
// stays under "Needs Category" in the filter after a category is picked for it by hand.
bool hasSuggestion(const ledra::VendorCategorizationProposal& proposal) {
    return proposal.suggestedCategoryId.has_value() || proposal.suggestMarkAsTransfer;
}

} // namespace

// Starts with no rows and requests none; they arrive after reloadProposals. The state is kept by
// reference and has to outlive this object.
AutoCategorizeViewModel::AutoCategorizeViewModel(AppState& state, std::optional<QString> initialAccountId,
                                                 TaskRunner runner, QObject* parent)
    : QObject(parent), m_state(state), m_runner(runner ? std::move(runner) : defaultRunner(state)),
      m_selectedAccountId(std::move(initialAccountId)) {}

QString AutoCategorizeViewModel::label(FilterMode mode) {
    switch (mode) {
    case FilterMode::all:
        return QStringLiteral("All");
    case FilterMode::matched:
        return QStringLiteral("Auto-Matched");
    case FilterMode::unmatched:
        return QStringLiteral("Needs Category");
    }
    return {};
}

// Compares with the output of label(), exactly and case-sensitively, so rewording a label also
// changes the text accepted here.
std::optional<AutoCategorizeViewModel::FilterMode> AutoCategorizeViewModel::filterModeFromLabel(const QString& text) {
    for (FilterMode mode : allFilterModes())
        if (label(mode) == text)
            return mode;
    return std::nullopt;
}

QString AutoCategorizeViewModel::label(DisplayMode mode) {
    return mode == DisplayMode::grouped ? QStringLiteral("Grouped by Vendor")
                                        : QStringLiteral("Individual Transactions");
}

std::vector<AutoCategorizeViewModel::FilterMode> AutoCategorizeViewModel::allFilterModes() {
    return {FilterMode::all, FilterMode::matched, FilterMode::unmatched};
}

std::vector<AutoCategorizeViewModel::DisplayMode> AutoCategorizeViewModel::allDisplayModes() {
    return {DisplayMode::grouped, DisplayMode::individual};
}

void AutoCategorizeViewModel::setSelectedAccountId(std::optional<QString> accountId) {
    if (accountId == m_selectedAccountId)
        return;
    // The new id is stored first because both the listeners of the signal and reloadProposals read
    // it from the member.
    m_selectedAccountId = std::move(accountId);
    Q_EMIT selectedAccountIdChanged();
    reloadProposals();
}

void AutoCategorizeViewModel::setDisplayMode(DisplayMode mode) {
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    Q_EMIT viewChanged();
}

void AutoCategorizeViewModel::setFilterMode(FilterMode mode) {
    if (mode == m_filterMode)
        return;
    m_filterMode = mode;
    Q_EMIT viewChanged();
}

void AutoCategorizeViewModel::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    // Kept as typed, spaces included; filteredRowIndices trims and lowers its own copy.
    m_searchText = text;
    Q_EMIT viewChanged();
}

void AutoCategorizeViewModel::setSaveAsVendorRules(bool on) {
    if (on == m_saveAsVendorRules)
        return;
    m_saveAsVendorRules = on;
    Q_EMIT optionsChanged();
}

void AutoCategorizeViewModel::setCleanPayeeNames(bool on) {
    if (on == m_cleanPayeeNames)
        return;
    m_cleanPayeeNames = on;
    Q_EMIT optionsChanged();
}

// Two empty optionals compare equal, so clearing an error that is already clear emits nothing.
void AutoCategorizeViewModel::setErrorMessage(std::optional<QString> message) {
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void AutoCategorizeViewModel::setLoading(bool loading) {
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT busyChanged();
}

void AutoCategorizeViewModel::setApplying(bool applying) {
    if (applying == m_isApplying)
        return;
    m_isApplying = applying;
    Q_EMIT busyChanged();
}

bool AutoCategorizeViewModel::passesFilter(const EditableVendorRow& row) const {
    switch (m_filterMode) {
    case FilterMode::all:
        return true;
    case FilterMode::matched:
        return hasSuggestion(row.proposal);
    case FilterMode::unmatched:
        return !hasSuggestion(row.proposal);
    }
    return true;
}

// Returns positions in m_rows, which are the same indices the edit methods take. They hold only
// until a new preview replaces the rows.
std::vector<int> AutoCategorizeViewModel::filteredRowIndices() const {
    const QString needle = m_searchText.trimmed().toLower();
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const auto& proposal = m_rows[i].proposal;
        if (!passesFilter(m_rows[i]))
            continue;
        // A row is dropped only when both names miss. Searching " Cof " becomes "cof" and finds
        // the vendor "Coffee Bar"; a search of spaces alone is empty after trimming and hides
        // nothing.
        if (!needle.isEmpty() && !proposal.displayVendor.toLower().contains(needle) &&
            !proposal.rawSamplePayee.toLower().contains(needle))
            continue;
        indices.push_back(i);
    }
    return indices;
}

std::vector<AutoCategorizeViewModel::TransactionRef> AutoCategorizeViewModel::flatTransactionRefs() const {
    std::vector<TransactionRef> refs;
    for (int index : filteredRowIndices())
        for (const auto& tx : m_rows[index].proposal.transactions)
            refs.push_back({index, tx});
    // The comparison must stay strict: with >= two equal dates would each come before the other,
    // which the standard sort algorithms do not allow.
    std::stable_sort(refs.begin(), refs.end(),
                     [](const TransactionRef& a, const TransactionRef& b) { return a.tx.date > b.tx.date; });
    return refs;
}

int AutoCategorizeViewModel::totalUncategorizedTx() const {
    int total = 0;
    for (const auto& row : m_rows)
        total += row.proposal.transactionCount();
    return total;
}

int AutoCategorizeViewModel::autoMatchedTx() const {
    int total = 0;
    for (const auto& row : m_rows)
        if (hasSuggestion(row.proposal))
            total += row.proposal.transactionCount();
    return total;
}

int AutoCategorizeViewModel::unmatchedVendorCount() const {
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const auto& row) { return !hasSuggestion(row.proposal); }));
}

// Rows hidden by the filter or the search count too, and applySelected also passes on all of
// m_rows, so the number on the button does not follow the visible list.
int AutoCategorizeViewModel::readyToApplyTxCount() const {
    int total = 0;
    for (const auto& row : m_rows)
        total += row.activeTransactionCount();
    return total;
}

int AutoCategorizeViewModel::readyToApplyVendorCount() const {
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const auto& row) { return row.activeTransactionCount() > 0; }));
}

QString AutoCategorizeViewModel::applyButtonText() const {
    return QStringLiteral("Categorize ") + countedNoun(readyToApplyTxCount(), "Transaction");
}

bool AutoCategorizeViewModel::canApply() const { return readyToApplyTxCount() > 0 && !m_isApplying && !m_isLoading; }

// The source decides first, and hasChosen matters only when there is none. A userRule row reads
// "Vendor Rule" with or without a choice; a row without a source reads "Manual Pick" once chosen,
// "Needs Category" before.
AutoCategorizeViewModel::SourceBadge AutoCategorizeViewModel::sourceBadge(ledra::AutoCategorySource source,
                                                                          bool hasChosen) {
    switch (source) {
    case ledra::AutoCategorySource::userRule:
        return {QStringLiteral("Vendor Rule"), BadgeTint::purple};
    case ledra::AutoCategorySource::memorizedPayee:
        return {QStringLiteral("Memorized"), BadgeTint::blue};
    case ledra::AutoCategorySource::builtInMerchant:
        return {QStringLiteral("Smart Match"), BadgeTint::green};
    case ledra::AutoCategorySource::none:
        break;
    }
    return hasChosen ? SourceBadge{QStringLiteral("Manual Pick"), BadgeTint::accent}
                     : SourceBadge{QStringLiteral("Needs Category"), BadgeTint::orange};
}

// Two passes over the same list keep its order inside each part. Whatever is not of the first kind
// goes into the second part, so no category is lost.
std::vector<ledra::CategoryDisplayItem> AutoCategorizeViewModel::categoriesOrdered(bool forPositive) const {
    const ledra::CategoryKind first = forPositive ? ledra::CategoryKind::income : ledra::CategoryKind::expense;
    std::vector<ledra::CategoryDisplayItem> ordered;
    for (const auto& item : m_state.categories())
        if (item.category.kind == first)
            ordered.push_back(item);
    for (const auto& item : m_state.categories())
        if (item.category.kind != first)
            ordered.push_back(item);
    return ordered;
}

QString AutoCategorizeViewModel::countText(int count) { return countedNoun(count, "transaction"); }

// Works from its arguments alone. Say a row has t1 and t2 in category A and t3 excluded: it gives
// one assignment for A with t1 and t2. If t2 is moved to category B, the row gives two
// assignments, and both go to the override list.
AutoCategorizeViewModel::AssignmentPlan
AutoCategorizeViewModel::buildAssignments(const std::vector<EditableVendorRow>& rows, bool saveAsVendorRules,
                                          bool cleanPayeeNames) {
    AssignmentPlan plan;
    for (const auto& row : rows) {
        const auto& proposal = row.proposal;
        // A display name under three characters is not used as the pattern: "Q7" falls back to the
        // raw sample payee, while "Q7X" is used itself.
        const QString pattern = proposal.displayVendor.size() >= 3 ? proposal.displayVendor : proposal.rawSamplePayee;
        // Keyed by category so each category of the row becomes one assignment.
        std::map<QString, std::vector<QString>> groups;
        for (const auto& tx : proposal.transactions) {
            // Exclusion is tested before the category, so it wins over any category the
            // transaction would have.
            if (row.isExcluded(tx.id))
                continue;
            // A transaction without a category is left out of the plan. If that happens to all of
            // them, groups stays empty and the row yields no assignment.
            if (const auto category = row.effectiveCategory(tx.id))
                groups[*category].push_back(tx.id);
        }
        for (const auto& [category, ids] : groups) {
            ledra::VendorCategorizationAssignment assignment;
            assignment.vendorDisplayName = proposal.displayVendor;
            assignment.matchPattern = pattern;
            assignment.transactionIds = ids;
            // The transfer choice travels through the same map key as real category ids. It is a
            // marker and not a category, so categoryId stays unset for it.
            assignment.markAsTransfer = isTransferSentinel(category);
            if (!assignment.markAsTransfer)
                assignment.categoryId = category;
            assignment.cleanPayeeNames = cleanPayeeNames;
            // Only a selected row whose remaining transactions share one real category qualifies.
            // Excluded transactions do not count against it: with five transactions, one excluded
            // and four in the same category, groups.size() is still 1. Mixed retailers, transfers
            // and a switched-off rule option send the assignment to the override list.
            const bool wholeVendor = !assignment.markAsTransfer && saveAsVendorRules && !proposal.isMixedRetailer &&
                                     groups.size() == 1 && row.isSelected;
            (wholeVendor ? plan.vendorAssignments : plan.overrideAssignments).push_back(std::move(assignment));
        }
    }
    return plan;
}

// Without a vault nothing changes and the present rows stay.
void AutoCategorizeViewModel::reloadProposals() {
    ledra::LedraVault* vault = m_state.vault();
    if (!vault)
        return;
    // The number is raised before the work starts and captured with it. If requests 4 and 5
    // overlap, the result of 4 finds 5 in the member and returns without clearing the loading
    // flag, which stays set until 5 delivers.
    const quint64 generation = ++m_previewGeneration;
    setLoading(true);
    setErrorMessage(std::nullopt);
    // The account id is captured by value, because the selection may change while the worker runs.
    // The worker only carries self along; it is dereferenced in the completion alone.
    m_runner([self = QPointer<AutoCategorizeViewModel>(this), vault, generation,
              accountId = m_selectedAccountId]() -> std::function<void()> {
        std::vector<EditableVendorRow> rows;
        std::optional<QString> failure;
        try {
            for (const auto& proposal : vault->imports().previewAutoCategorization(accountId))
                rows.push_back(EditableVendorRow::fromProposal(proposal));
        } catch (const std::exception& error) {
            // The error is kept as text so that the completion still runs; that is where the
            // message is shown and the loading flag cleared.
            failure = errorDescription(error);
        }
        // The closure is mutable so that the rows can be moved out of it; in a const closure
        // std::move would copy them.
        return [self, vault, generation, rows = std::move(rows), failure]() mutable {
            // A closed sheet, a newer request or another vault: this result answers nothing on screen.
            if (!self || generation != self->m_previewGeneration || self->m_state.vault() != vault)
                return;
            if (failure) {
                // A failed preview leaves the earlier rows in place and only adds the message.
                self->setErrorMessage(failure);
            } else {
                self->m_rows = std::move(rows);
                Q_EMIT self->rowsChanged();
            }
            self->setLoading(false);
        };
    });
}

// The plan is built here, before the work is queued, so edits made while the apply runs do not
// alter what is written.
void AutoCategorizeViewModel::applySelected() {
    ledra::LedraVault* vault = m_state.vault();
    if (!vault || !canApply())
        return;
    AssignmentPlan plan = buildAssignments(m_rows, m_saveAsVendorRules, m_cleanPayeeNames);
    // canApply counts through activeTransactionCount, while the plan is built from
    // effectiveCategory. This second test keeps an empty plan from starting a job.
    if (plan.vendorAssignments.empty() && plan.overrideAssignments.empty())
        return;
    // Set before the job is queued: canApply is false from here on, which stops a second apply
    // from starting on the same rows.
    setApplying(true);
    setErrorMessage(std::nullopt);
    // The completion belongs to the state, not to the sheet: closing the sheet must not lose the
    // undo batch or the toast of an apply that is still running.
    m_runner([self = QPointer<AutoCategorizeViewModel>(this), state = QPointer<AppState>(&m_state), vault,
              plan = std::move(plan)]() -> std::function<void()> {
        std::optional<ledra::VendorCategorizationResult> first;
        std::optional<ledra::VendorCategorizationResult> second;
        std::optional<QString> failure;
        try {
            // The two calls differ in their list and in the flag. The order matters on failure: if
            // this one throws, the second is never tried and both results stay empty; if the
            // second throws, the result of the first is kept.
            first = vault->imports().applyVendorCategorizations(plan.vendorAssignments, true);
            second = vault->imports().applyVendorCategorizations(plan.overrideAssignments, false);
        } catch (const std::exception& error) {
            failure = errorDescription(error);
        }
        // The applying flag is cleared before the vault is compared, so the model does not stay
        // busy when the vault was replaced in the meantime.
        return [self, state, vault, first, second, failure] {
            if (self)
                self->setApplying(false);
            // The writes went to a vault that is no longer open; its undo would act on the wrong one.
            if (!state || state->vault() != vault)
                return;
            ledra::AutoCategorizationUndoBatch batch;
            batch.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            int total = 0;
            // Both results merge into one batch in the order they were written, so one undo entry
            // covers the whole apply.
            for (const auto& result : {first, second}) {
                // An empty result means that its call threw or was never reached.
                if (!result)
                    continue;
                // With 4 transactions from the first call and 2 from the second, the total is 6
                // and the summary reads "Categorized 6 transactions".
                total += result->updatedTransactions;
                appendBatch(batch, result->undo);
            }
            batch.summary = QStringLiteral("Categorized ") + countedNoun(total, "transaction");
            // When the second call failed, what the first one stored is still in the vault: it
            // keeps its undo and the toast says only what was stored.
            const bool pushed = !batch.snapshots.empty() || !batch.createdRuleIds.empty();
            if (pushed)
                state->pushBulkUndo(batch);
            QString toast = QStringLiteral("Categorized ") + countedNoun(total, "transaction");
            // Rules are read from the first result alone, since only that call receives the
            // whole-vendor assignments.
            const int rules = first ? first->rulesCreated : 0;
            if (rules > 0)
                toast += QStringLiteral(" \u2022 saved ") + countedNoun(rules, "vendor rule");
            // A failure returns before applied() is emitted. The message goes to this model while
            // it exists, otherwise to the state, so it is not lost with the sheet.
            if (failure) {
                if (pushed)
                    state->showToast(toast, true);
                if (self)
                    self->setErrorMessage(failure);
                else
                    state->setErrorMessage(failure);
                return;
            }
            // Undo is offered only for this apply's own batch, never for an older one on the stack.
            state->showToast(toast, pushed);
            if (self)
                Q_EMIT self->applied();
        };
    });
}

// The pointer leads into m_rows and becomes invalid when a preview replaces the vector, so callers
// use it at once and do not keep it.
EditableVendorRow* AutoCategorizeViewModel::rowAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[index];
}

// Sets the flag on every row, so a mixed retailer or a row without a category that was selected by
// hand loses its selection. Overrides and exclusions are not touched.
void AutoCategorizeViewModel::selectSafeMatches() {
    for (auto& row : m_rows)
        row.isSelected = row.chosenCategoryId.has_value() && !row.proposal.isMixedRetailer;
    Q_EMIT rowsChanged();
}

// buildAssignments does not itself skip unselected rows, so the overrides are cleared along with
// the flag. Chosen categories and exclusions stay.
void AutoCategorizeViewModel::deselectAll() {
    for (auto& row : m_rows) {
        row.isSelected = false;
        row.perTransactionOverrides.clear();
    }
    Q_EMIT rowsChanged();
}

void AutoCategorizeViewModel::toggleExpanded(int index) {
    if (auto* row = rowAt(index)) {
        row->isExpanded = !row->isExpanded;
        Q_EMIT rowsChanged();
    }
}

void AutoCategorizeViewModel::setRowSelected(int index, bool selected) {
    auto* row = rowAt(index);
    if (!row || !row->chosenCategoryId || row->isSelected == selected)
        return;
    row->isSelected = selected;
    Q_EMIT rowsChanged();
}

// Choosing a category also selects the row, and clearing it deselects the row, which keeps to the
// rule in setRowSelected. Overrides of single transactions are left as they are.
void AutoCategorizeViewModel::chooseVendorCategory(int index, const std::optional<QString>& categoryId) {
    auto* row = rowAt(index);
    if (!row)
        return;
    row->chosenCategoryId = categoryId;
    row->isSelected = categoryId.has_value();
    Q_EMIT rowsChanged();
}

namespace {

// Keeps ids that do not belong to the row out of its exclusion set and override map.
bool containsTransaction(const EditableVendorRow& row, const QString& transactionId) {
    return std::any_of(row.proposal.transactions.begin(), row.proposal.transactions.end(),
                       [&](const auto& tx) { return tx.id == transactionId; });
}

} // namespace

// Switching a transaction off forgets its override. With vendor category A and override B,
// switching it off and on again gives A, not B.
void AutoCategorizeViewModel::setTransactionIncluded(int index, const QString& transactionId, bool included) {
    auto* row = rowAt(index);
    if (!row || !containsTransaction(*row, transactionId))
        return;
    if (included) {
        row->excludedTransactionIds.erase(transactionId);
        // An existing override is kept; with neither an override nor a vendor category, only the
        // exclusion is lifted. The copied category is fixed from then on: a later
        // chooseVendorCategory does not change it.
        if (!row->perTransactionOverrides.count(transactionId) && row->chosenCategoryId)
            row->perTransactionOverrides[transactionId] = *row->chosenCategoryId;
    } else {
        row->excludedTransactionIds.insert(transactionId);
        row->perTransactionOverrides.erase(transactionId);
    }
    Q_EMIT rowsChanged();
}

void AutoCategorizeViewModel::chooseTransactionCategory(int index, const QString& transactionId,
                                                        const std::optional<QString>& categoryId) {
    auto* row = rowAt(index);
    if (!row || !containsTransaction(*row, transactionId))
        return;
    // Each branch removes the transaction from one container and adds it to the other, so it is
    // never both excluded and overridden after this call.
    if (categoryId) {
        row->excludedTransactionIds.erase(transactionId);
        row->perTransactionOverrides[transactionId] = *categoryId;
    } else {
        row->perTransactionOverrides.erase(transactionId);
        row->excludedTransactionIds.insert(transactionId);
    }
    Q_EMIT rowsChanged();
}

void PrintTo(const AutoCategorizeViewModel::TransactionRef& ref, std::ostream* out) {
    *out << "TransactionRef{" << ref.rowIndex << ", " << ref.tx.id.toStdString() << "}";
}

// Prints the two sizes only, so plans that differ in content can look alike in the output.
void PrintTo(const AutoCategorizeViewModel::AssignmentPlan& plan, std::ostream* out) {
    *out << "AssignmentPlan{vendor=" << plan.vendorAssignments.size()
         << ", override=" << plan.overrideAssignments.size() << "}";
}

} // namespace quillfen
