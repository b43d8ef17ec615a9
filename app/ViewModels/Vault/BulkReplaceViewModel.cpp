/*
 * Runs a two-step bulk edit: a background search fills a list of matches, then a background write
 * applies the replacement to the ids in that list. Two busy flags and a generation counter tie the
 * steps together: the flags block applying during either step, and the counter lets a late search
 * result be recognised and ignored. Whenever the list, the replacement or a flag changes, the
 * ability to apply is worked out again and announced if it differs. A successful write starts a
 * new search.
 */
#include "ViewModels/Vault/BulkReplaceViewModel.h"
#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Vault/MaintenanceService.h"

#include <QPointer>

namespace quillfen {

namespace {

// The enabling test trims only spaces and tabs; the service trims line breaks as well, so text
// of line breaks alone enables the button yet writes nothing.
bool hasTextBeyondSpacesAndTabs(const QString& text) {
    for (QChar c : text)
        if (c != u' ' && c != u'\t')
            return true;
    return false;
}

} // namespace

BulkReplaceViewModel::BulkReplaceViewModel(AppState& state, ledra::LedraVault& vault,
                                           BackgroundTasks::Executor executor, QObject* parent)
    : QObject(parent), m_state(state), m_maintenance(vault.maintenance()), m_tasks(*this, std::move(executor)) {
    // The maintenance service is a reference obtained from the vault, and background work uses it
    // directly, so the tasks must be shut down before the vault changes. Afterwards runFind() and
    // applyBulkReplace() return without doing anything.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { m_tasks.shutdown(); });
}

void BulkReplaceViewModel::setFindQuery(const QString& text) {
    if (text == m_findQuery)
        return;
    m_findQuery = text;
    abandonFind();
    Q_EMIT findFieldsChanged();
}

void BulkReplaceViewModel::setFindCategoryId(const std::optional<QString>& categoryId) {
    if (categoryId == m_findCategoryId)
        return;
    m_findCategoryId = categoryId;
    abandonFind();
    Q_EMIT findFieldsChanged();
}

// Moving the counter on is what drops the result: a search started as generation 3 finds the
// counter at 4 and returns. That early return skips its own clearing of the flag, so the flag is
// cleared here.
void BulkReplaceViewModel::abandonFind() {
    if (!m_isFinding)
        return;
    ++m_findGeneration;
    setFinding(false);
}

QString BulkReplaceViewModel::matchCountText() const {
    return countedNoun(static_cast<std::int64_t>(m_matched.size()),
                       QStringLiteral("matching non-transfer transaction"));
}

QString BulkReplaceViewModel::applyButtonText() const {
    return QStringLiteral("Apply Replace to All ") + QString::number(m_matched.size());
}

void BulkReplaceViewModel::setReplacePayee(const QString& text) {
    if (text == m_replacePayee)
        return;
    m_replacePayee = text;
    Q_EMIT replacementChanged();
    updateCanApply();
}

void BulkReplaceViewModel::setReplaceCategoryId(const std::optional<QString>& categoryId) {
    if (categoryId == m_replaceCategoryId)
        return;
    m_replaceCategoryId = categoryId;
    Q_EMIT replacementChanged();
    updateCanApply();
}

void BulkReplaceViewModel::setReplaceMemo(const QString& text) {
    if (text == m_replaceMemo)
        return;
    m_replaceMemo = text;
    Q_EMIT replacementChanged();
    updateCanApply();
}

bool BulkReplaceViewModel::hasReplacement() const {
    return hasTextBeyondSpacesAndTabs(m_replacePayee) || m_replaceCategoryId.has_value() ||
           hasTextBeyondSpacesAndTabs(m_replaceMemo);
}

// Computed live from the current state, whereas m_canApply only remembers the last answer
// announced.
bool BulkReplaceViewModel::canApply() const {
    return !m_matched.empty() && hasReplacement() && !m_isFinding && !m_isApplying;
}

// Must be called after each change to something canApply() reads; otherwise a bound button keeps
// its old state. The comparison limits the signal to real changes.
void BulkReplaceViewModel::updateCanApply() {
    const bool can = canApply();
    if (can == m_canApply)
        return;
    m_canApply = can;
    Q_EMIT canApplyChanged();
}

void BulkReplaceViewModel::setFinding(bool finding) {
    if (finding == m_isFinding)
        return;
    m_isFinding = finding;
    Q_EMIT busyChanged();
    updateCanApply();
}

void BulkReplaceViewModel::setApplying(bool applying) {
    if (applying == m_isApplying)
        return;
    m_isApplying = applying;
    Q_EMIT busyChanged();
    updateCanApply();
}

// May be called while a search is running: the counter moves on, the older result is ignored, and
// the flag simply stays set. The previous matches remain in the list until the new result arrives.
void BulkReplaceViewModel::runFind() {
    if (m_tasks.isShutDown())
        return;
    const std::uint64_t generation = ++m_findGeneration;
    setFinding(true);
    // The query and category are copied into the task, so later edits to the fields cannot reach
    // the running search.
    m_tasks.run<std::vector<ledra::Transaction>>(
        [&maintenance = m_maintenance, query = m_findQuery, categoryId = m_findCategoryId] {
            return maintenance.findMatchingTransactions(query, categoryId, kPreviewLimit);
        },
        [this, generation](BackgroundResult<std::vector<ledra::Transaction>> result) {
            // This must come before any member is touched, since by now the flag may belong to a
            // newer search.
            if (generation != m_findGeneration)
                return;
            if (result.succeeded()) {
                m_matched = std::move(*result.value);
                m_findError.reset();
            } else {
                m_matched.clear();
                m_findError = result.errorMessage;
            }
            // The list is already replaced at this point, because clearing the flag re-evaluates
            // canApply(), which looks at whether there are matches.
            setFinding(false);
            Q_EMIT matchedTransactionsChanged();
            updateCanApply();
        });
}

void BulkReplaceViewModel::applyBulkReplace() {
    if (!canApply() || m_tasks.isShutDown())
        return;
    // The ids are copied now, so the write covers exactly the list present when apply was called.
    // That list holds at most kPreviewLimit entries: with 350 matches, one run writes to 200.
    std::vector<QString> ids;
    ids.reserve(m_matched.size());
    for (const ledra::Transaction& transaction : m_matched)
        ids.push_back(transaction.id);
    setApplying(true);
    // The texts go as typed: the service trims them and leaves a blank one's field alone.
    m_tasks.run<int>(
        [&maintenance = m_maintenance, ids = std::move(ids), payee = m_replacePayee, categoryId = m_replaceCategoryId,
         memo = m_replaceMemo] { return maintenance.bulkReplaceTransactions(ids, payee, categoryId, memo); },
        [state = QPointer<AppState>(&m_state),
         self = QPointer<BulkReplaceViewModel>(this)](BackgroundResult<int> result) {
            // QPointer turns null when its object is deleted, so the two parts are guarded
            // separately: the outcome is still reported if only the view model is gone, and the
            // rest is then skipped.
            if (state) {
                if (result.succeeded())
                    state->showToast(QStringLiteral("Updated ") +
                                     countedNoun(*result.value, QStringLiteral("transaction")));
                else
                    state->setErrorMessage(result.errorMessage);
            }
            if (!self)
                return;
            // The flag is cleared on failure as well, so the user can try again. Searching again
            // after a success matters because rewritten transactions may no longer match the find
            // text.
            self->setApplying(false);
            // After a failure the vault is as it was, and so is the preview.
            if (result.succeeded())
                self->runFind();
        },
        &m_state);
}

} // namespace quillfen
