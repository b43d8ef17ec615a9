/*
 * Drives the review of staged statement items: it observes the pending items of one account or of
 * all, and writes the user's decisions through the import service. The lists come from the
 * observation, while the counts per account come from ImportQueueState. Decisions on single cards
 * run at once through attempt, and accepting everything runs in the background. Both look at the
 * shared flag m_vaultGone, which is set when the vault is about to change and stops further calls
 * to it.
 */
#include "ViewModels/Import/StatementReviewViewModel.h"
#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "App/FreedPages.h"
#include "App/Import/ImportQueueState.h"
#include "App/StateOwnedTasks.h"
#include "Persistence/LedraVault.h"
#include "Services/Import/ImportService.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

namespace quillfen {

void PrintTo(const ReviewAccountChoice& choice, std::ostream* out) {
    *out << "{" << choice.label.toStdString() << " -> "
         << (choice.accountId ? choice.accountId->toStdString() : std::string("all")) << "}";
}

StatementReviewViewModel::StatementReviewViewModel(AppState& state, ledra::LedraVault& vault,
                                                   BackgroundTasks::Executor executor, QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault), m_executor(std::move(executor)) {
    // The flag is set through a pointer that acceptAll's callback also holds, so a run that ends
    // later sees it even if this object is gone. The observation is cancelled because it reads
    // from the vault that is leaving.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] {
        *m_vaultGone = true;
        m_observation.cancel();
    });
    // The choices are built from account names and pending counts, so a change of either one makes
    // them stale.
    connect(&m_state, &AppState::accountSummariesChanged, this, &StatementReviewViewModel::accountChoicesChanged);
    connect(&m_state.feature<ImportQueueState>(), &ImportQueueState::pendingImportCountsByAccountChanged, this,
            &StatementReviewViewModel::accountChoicesChanged);
}

StatementReviewViewModel::~StatementReviewViewModel() = default;

void StatementReviewViewModel::startObservation() {
    // Cancelled first, and before the flag is looked at, so that a restart does not leave two
    // observations delivering.
    m_observation.cancel();
    if (*m_vaultGone)
        return;
    // Filter and limit are handed over as they are now; the setters therefore have to start the
    // observation again for a change to take effect.
    m_observation = m_vault.imports().observePendingReviewItems(
        m_filterAccountId, m_itemLimit, this,
        [this](const std::vector<ledra::ImportReviewItem>& items) { setReviewItems(items); },
        [this](const QString& error) { m_state.setErrorMessage(error); });
}

void StatementReviewViewModel::stopObservation() { m_observation.cancel(); }

void StatementReviewViewModel::setReviewItems(const std::vector<ledra::ImportReviewItem>& items) {
    // An item that left the queue cannot come back pending; forgetting it keeps the set small.
    QSet<QString> stillListed;
    // Done before the comparison below, so the set is trimmed even when the list is unchanged.
    // With a and b decided and b and c listed, only b is kept.
    for (const auto& review : items)
        if (m_decidedIds.contains(review.id()))
            stillListed.insert(review.id());
    m_decidedIds = std::move(stillListed);
    if (items == m_reviewItems)
        return;
    m_reviewItems = items;
    Q_EMIT reviewItemsChanged();
    Q_EMIT accountChoicesChanged();
}

// Filters again although the observation was given the account: after a change of filter
// m_reviewItems still holds the former list until the new observation delivers.
std::vector<ledra::ImportReviewItem> StatementReviewViewModel::filteredItems() const {
    if (!m_filterAccountId)
        return m_reviewItems;
    std::vector<ledra::ImportReviewItem> filtered;
    std::copy_if(m_reviewItems.begin(), m_reviewItems.end(), std::back_inserter(filtered),
                 [&](const ledra::ImportReviewItem& review) { return review.item.accountId == *m_filterAccountId; });
    return filtered;
}

void StatementReviewViewModel::setFilterAccountId(std::optional<QString> accountId) {
    if (accountId == m_filterAccountId)
        return;
    m_filterAccountId = std::move(accountId);
    // Another account's list starts from its top again.
    m_itemLimit = kDefaultItemLimit;
    // startObservation reads the filter and the limit, so both are set before it. Without a
    // running observation they simply wait for the next start.
    if (isObserving())
        startObservation();
    Q_EMIT filterAccountIdChanged();
}

void StatementReviewViewModel::setItemLimit(int limit) {
    // A limit below the default is raised to it, so the list can grow but not shrink under its
    // first size.
    limit = std::max(limit, kDefaultItemLimit);
    if (limit == m_itemLimit)
        return;
    m_itemLimit = limit;
    if (isObserving())
        startObservation();
}

// Taken from the queue's counts rather than the loaded items, so m_itemLimit does not cap it. An
// account without an entry counts as 0.
qint64 StatementReviewViewModel::pendingCount() const {
    const auto& counts = m_state.feature<ImportQueueState>().pendingImportCountsByAccount();
    if (m_filterAccountId)
        return counts.value(*m_filterAccountId, 0);
    qint64 total = 0;
    for (const qint64 count : counts)
        total += count;
    return total;
}

std::vector<ReviewAccountChoice> StatementReviewViewModel::accountChoices() const {
    std::vector<ReviewAccountChoice> choices;
    const auto& counts = m_state.feature<ImportQueueState>().pendingImportCountsByAccount();
    // The total covers every counted account, listed below or not. With 3 pending for one account,
    // 2 for another and 0 for a third, the choices are all with 5, then the first two; the third
    // is left out.
    qint64 total = 0;
    for (const qint64 count : counts)
        total += count;
    choices.push_back({QStringLiteral("All Accounts (%1)").arg(total), std::nullopt});
    for (const auto& summary : m_state.accountSummaries()) {
        const qint64 count = counts.value(summary.account.id, 0);
        if (count > 0)
            choices.push_back({summary.account.name + QStringLiteral(" (%1)").arg(count), summary.account.id});
    }
    return choices;
}

bool StatementReviewViewModel::canAcceptAll() const {
    if (m_isAcceptingAll)
        return false;
    // Counts and items arrive by separate ways, so either one is enough to show that something is
    // waiting.
    return pendingCount() > 0 || !filteredItems().empty();
}

void StatementReviewViewModel::setAcceptingAll(bool accepting) {
    if (accepting == m_isAcceptingAll)
        return;
    m_isAcceptingAll = accepting;
    Q_EMIT isAcceptingAllChanged();
}

QString StatementReviewViewModel::acceptAllToast(const ledra::AcceptAllPendingResult& result) {
    return QStringLiteral("Posted %1 new & matched %2")
        .arg(result.accepted)
        .arg(countedNoun(result.merged, QStringLiteral("existing transaction")));
}

// Accepts the pending items of the filter in a background job. The job holds only the service
// pointer and the copied filter, and the callback reaches model and state through guarded
// pointers, since either may be gone by then.
void StatementReviewViewModel::acceptAll() {
    // A second click during a run does nothing, so two runs started here do not overlap.
    if (m_isAcceptingAll || *m_vaultGone)
        return;
    setAcceptingAll(true);
    ledra::ImportService* imports = &m_vault.imports();
    // The filter as it was at the click: choosing another account meanwhile must not widen the write.
    const std::optional<QString> accountId = m_filterAccountId;
    auto* run = new StateOwnedTasks(m_state, m_executor);
    run->tasks().run<ledra::AcceptAllPendingResult>(
        [imports, accountId] { return imports->acceptAllPending(accountId); },
        [run, self = QPointer<StatementReviewViewModel>(this), state = QPointer<AppState>(&m_state),
         vaultGone = m_vaultGone](BackgroundResult<ledra::AcceptAllPendingResult> result) {
            // Deferred, because this callback is being run by the object's own tasks.
            run->deleteLater();
            // Booking a large statement leaves hundreds of megabytes of freed pages in the allocator's
            // arenas, which glibc keeps for reuse: they go back to the system now.
            returnFreedPages();
            // Lowered before the vault is checked, so the flag does not stay up when the result is
            // dropped.
            if (self)
                self->setAcceptingAll(false);
            // A result from the vault that went is not reported over the one that took its place.
            if (!state || *vaultGone)
                return;
            if (result.succeeded())
                state->showToast(acceptAllToast(*result.value), false);
            else
                state->setErrorMessage(result.errorMessage);
        });
}

void StatementReviewViewModel::requestAutoCategorize() {
    m_state.requestSheet(AppSheet::autoCategorize, SheetPayload::forAccount(m_filterAccountId));
}

void StatementReviewViewModel::requestImportStatement() { m_state.requestSheet(AppSheet::importStatement); }

void StatementReviewViewModel::requestPDFWorkbench() { Q_EMIT pdfWorkbenchRequested(m_filterAccountId); }

// Runs one call to the vault and turns an exception into an error message and false, so callers
// can chain steps on the result.
template <typename Call> bool StatementReviewViewModel::attempt(Call&& call) {
    // A card still on screen while the vault is replaced must not reach the one that went.
    if (*m_vaultGone)
        return false;
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return false;
    }
}

// matchAndClear and addNew both pass through here, so the check for a decided item also keeps them
// from booking it twice.
bool StatementReviewViewModel::saveEdits(const ledra::ImportReviewItem& review, const ReviewCardEdits& edits) {
    if (isDecided(review.id()))
        return false;
    // The memo and a transfer suggestion stay as staged; only payee and category are the card's.
    return attempt([&] {
        m_vault.imports().updateQueueItem(review.id(), edits.payee, review.item.memo, edits.categoryId,
                                          review.item.suggestedTransferAccountId);
    });
}

bool StatementReviewViewModel::matchAndClear(const ledra::ImportReviewItem& review, const ReviewCardEdits& edits) {
    // The transaction the card shows, never a match the service might fall back to.
    if (!review.matchedTransaction || !saveEdits(review, edits))
        return false;
    // The edits are stored in the queue first and the merge works on the item by its id. If the
    // merge fails, the saved edits stay and the item remains undecided.
    const bool merged =
        attempt([&] { (void)m_vault.imports().matchAndMerge(review.id(), review.matchedTransaction->id); });
    // Remembered only after success. The observation drops the item from the list later, and until
    // then the id makes a repeated click fail.
    if (merged)
        m_decidedIds.insert(review.id());
    return merged;
}

bool StatementReviewViewModel::addNew(const ledra::ImportReviewItem& review, const ReviewCardEdits& edits) {
    if (!saveEdits(review, edits))
        return false;
    // As in matchAndClear, the edits are already in the queue item when it is accepted, and a
    // failure leaves it open for another try.
    const bool added = attempt([&] { (void)m_vault.imports().acceptAsNew(review.id()); });
    if (added)
        m_decidedIds.insert(review.id());
    return added;
}

bool StatementReviewViewModel::exclude(const ledra::ImportReviewItem& review) {
    if (isDecided(review.id()))
        return false;
    const bool excluded = attempt([&] { m_vault.imports().exclude(review.id()); });
    if (excluded) {
        m_decidedIds.insert(review.id());
        // The card simply goes: say what happened to it.
        const QString& payee = review.item.cleanedPayee.isEmpty() ? review.item.rawPayee : review.item.cleanedPayee;
        // The cleaned payee is preferred, then the raw one; when both are empty the toast speaks
        // of one transaction without a name.
        m_state.showToast(payee.isEmpty()
                              ? QStringLiteral("Excluded 1 staged transaction")
                              : QStringLiteral("Excluded \u201C") + payee + QStringLiteral("\u201D from the import"));
    }
    return excluded;
}

} // namespace quillfen
