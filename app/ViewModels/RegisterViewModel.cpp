/*
 * Keeps one account's register rows, filters and selection in step with the ledger. The filter and
 * sort setters store their value and restart the observation; its rows come back through the event
 * loop into applyDelivery, which replaces m_entries and trims the selection to rows still
 * delivered. Edits go to the ledger service and leave m_entries alone, so the rows on show change
 * only with a delivery. An exception from an edit ends up in the error message, and the edits that
 * return a value then give false or 0.
 */
#include "ViewModels/RegisterViewModel.h"

#include "Persistence/LedraError.h"
#include "Persistence/LedraVault.h"
#include "Services/LedgerService.h"
#include "ViewModels/ErrorDescription.h"

#include <QMetaObject>
#include <QPointer>

#include <exception>
#include <unordered_map>

namespace quillfen {

using ledra::RegisterEntry;
using ledra::TransactionStatus;

// Deliveries are queued, so m_entries is not filled by the time the constructor returns; the first
// rows need a turn of the event loop.
RegisterViewModel::RegisterViewModel(ledra::LedraVault& vault, QString accountId, QObject* parent)
    : QObject(parent), m_vault(vault), m_accountId(std::move(accountId)) {
    restartObservation();
}

// applyDelivery calls this on every delivery, so the equality test keeps an unchanged selection
// from signalling each time.
void RegisterViewModel::setSelectedEntryIds(const QSet<QString>& ids) {
    if (ids == m_selectedEntryIds) return;
    m_selectedEntryIds = ids;
    Q_EMIT selectedEntryIdsChanged();
}

// An unchanged text emits no signal but still restarts the observation. Directly connected slots
// run before that restart, so they see the new text next to rows fetched under the old one.
void RegisterViewModel::setSearchText(const QString& text) {
    const bool changed = text != m_searchText;
    m_searchText = text;
    if (changed) Q_EMIT searchTextChanged();
    restartObservation();
}

void RegisterViewModel::setStatusFilter(std::optional<TransactionStatus> status) {
    const bool changed = status != m_statusFilter;
    m_statusFilter = status;
    if (changed) Q_EMIT statusFilterChanged();
    restartObservation();
}

void RegisterViewModel::setKindFilter(std::optional<ledra::TransactionKind> kind) {
    const bool changed = kind != m_kindFilter;
    m_kindFilter = kind;
    if (changed) Q_EMIT kindFilterChanged();
    restartObservation();
}

void RegisterViewModel::setSortDescending(bool descending) {
    const bool changed = descending != m_sortDescending;
    m_sortDescending = descending;
    if (changed) Q_EMIT sortDescendingChanged();
    restartObservation();
}

// Pass nullopt to clear the message. Setting the same message twice signals once.
void RegisterViewModel::setErrorMessage(std::optional<QString> message) {
    if (message == m_errorMessage) return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

// Sort order is left out on purpose of the test: it reorders rows but hides none.
bool RegisterViewModel::hasActiveFilter() const {
    return !m_searchText.isEmpty() || m_statusFilter.has_value() || m_kindFilter.has_value();
}

// The sort direction travels inside the filter, which is why changing it needs a new observation
// and not just a local reordering.
ledra::RegisterFilter RegisterViewModel::currentFilter() const {
    return ledra::RegisterFilter(m_searchText, m_statusFilter, m_kindFilter, std::nullopt, std::nullopt,
                                 m_sortDescending);
}

// The pointer leads into m_entries and dangles once applyDelivery assigns new rows. Use it at once
// or copy the row, as singleSelectedEntry does.
const RegisterEntry* RegisterViewModel::entry(const QString& id) const {
    for (const RegisterEntry& row : m_entries)
        if (row.id() == id) return &row;
    return nullptr;
}

// One selected id is not enough for a result: right after save() selects a new id, its row may not
// have been delivered yet, and the answer is nullopt.
std::optional<RegisterEntry> RegisterViewModel::singleSelectedEntry() const {
    if (m_selectedEntryIds.size() != 1) return std::nullopt;
    if (const RegisterEntry* row = entry(*m_selectedEntryIds.cbegin())) return *row;
    return std::nullopt;
}

std::vector<RegisterEntry> RegisterViewModel::selectedEntries() const {
    std::vector<RegisterEntry> rows;
    if (m_selectedEntryIds.isEmpty()) return rows;
    for (const RegisterEntry& row : m_entries)
        if (m_selectedEntryIds.contains(row.id())) rows.push_back(row);
    return rows;
}

// Sums over the delivered rows, so a selected id without a row adds nothing.
ledra::MoneyAmount RegisterViewModel::selectedNetTotal() const {
    ledra::MoneyAmount total;
    if (m_selectedEntryIds.isEmpty()) return total;
    for (const RegisterEntry& row : m_entries)
        if (m_selectedEntryIds.contains(row.id())) total += row.transaction.effectiveAmount();
    return total;
}

// Absent ids mean the current selection. A set that is present but empty means no lines at all and
// does not fall back to the selection.
QSet<QString> RegisterViewModel::resolve(const Ids& ids) const {
    return ids ? *ids : m_selectedEntryIds;
}

bool RegisterViewModel::touchesReconciled(const Ids& ids) const {
    const QSet<QString> wanted = resolve(ids);
    if (wanted.isEmpty()) return false;
    // Starts as every wanted id and loses those found in m_entries. With a and b wanted and only a
    // delivered, b is left over and gets fetched from the ledger, unless a is already reconciled
    // and ends the search.
    QSet<QString> unseen = wanted;
    for (const RegisterEntry& row : m_entries) {
        if (!wanted.contains(row.id())) continue;
        if (row.transaction.status == TransactionStatus::reconciled) return true;
        unseen.remove(row.id());
    }
    // Lines the current filter hides are looked up, so hiding a line never bypasses the question.
    for (const QString& id : unseen) {
        try {
            const auto stored = m_vault.ledger().fetchTransaction(id);
            if (stored && stored->transaction.status == TransactionStatus::reconciled) return true;
        } catch (const std::exception&) {
            // The write itself will report a failing database.
        }
    }
    return false;
}

// A draft without an id has no stored line to look up, so it needs no confirmation.
bool RegisterViewModel::draftEditsReconciled(const ledra::TransactionDraft& draft) const {
    return draft.id && touchesReconciled(QSet<QString>{*draft.id});
}

// True tells the caller to stop, and the error message is already set by then. It has to run
// before the write.
bool RegisterViewModel::refuseUnconfirmed(bool touches, bool confirmed) {
    if (!touches || confirmed) return false;
    setErrorMessage(ledra::LedraError::cannotModifyReconciledWithoutConfirmation().message());
    return true;
}

bool RegisterViewModel::save(const ledra::TransactionDraft& draft, bool reconciledConfirmed) {
    if (refuseUnconfirmed(draftEditsReconciled(draft), reconciledConfirmed)) return false;
    try {
        const ledra::Transaction saved = m_vault.ledger().saveTransaction(draft);
        // The id comes from the saved transaction because a new draft has none. If the next
        // delivery lacks it, for instance because a filter hides the line, applyDelivery deselects
        // it again.
        setSelectedEntryIds(QSet<QString>{saved.id});
        return true;
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return false;
    }
}

bool RegisterViewModel::deleteEntry(const RegisterEntry& row, bool reconciledConfirmed) {
    if (refuseUnconfirmed(row.transaction.status == TransactionStatus::reconciled, reconciledConfirmed)) return false;
    try {
        m_vault.ledger().deleteTransaction(row.id());
        QSet<QString> remaining = m_selectedEntryIds;
        remaining.remove(row.id());
        setSelectedEntryIds(remaining);
        return true;
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return false;
    }
}

// A result of 0 can mean nothing to delete, a refusal or a failure; the last two also set the
// error message.
int RegisterViewModel::deleteSelected(const Ids& ids, bool reconciledConfirmed) {
    const QSet<QString> targets = resolve(ids);
    if (targets.isEmpty()) return 0;
    if (refuseUnconfirmed(touchesReconciled(targets), reconciledConfirmed)) return 0;
    try {
        const int count = m_vault.ledger().deleteTransactions(targets);
        // Removes just the targets: with a and b selected and b passed in ids, a stays selected.
        // Without ids the targets are the whole selection and nothing stays.
        setSelectedEntryIds(m_selectedEntryIds - targets);
        return count;
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return 0;
    }
}

// Follows the same steps as deleteSelected. Moved lines are deselected here without waiting for a
// delivery that no longer holds them.
int RegisterViewModel::moveSelected(const QString& toAccountId, const Ids& ids, bool reconciledConfirmed) {
    const QSet<QString> targets = resolve(ids);
    if (targets.isEmpty()) return 0;
    if (refuseUnconfirmed(touchesReconciled(targets), reconciledConfirmed)) return 0;
    try {
        const int count = m_vault.ledger().moveTransactions(targets, toAccountId);
        setSelectedEntryIds(m_selectedEntryIds - targets);
        return count;
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return 0;
    }
}

// The selection is kept, so a further action can follow on the same lines.
int RegisterViewModel::setSelectedStatus(TransactionStatus status, const Ids& ids) {
    const QSet<QString> targets = resolve(ids);
    if (targets.isEmpty()) return 0;
    try {
        return m_vault.ledger().setTransactionsStatus(targets, status);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return 0;
    }
}

// The direction comes from the status in the row passed in: a voided row is unvoided, a row with
// another status is voided.
void RegisterViewModel::toggleVoid(const RegisterEntry& row, bool reconciledConfirmed) {
    if (refuseUnconfirmed(row.transaction.status == TransactionStatus::reconciled, reconciledConfirmed)) return;
    try {
        (void)m_vault.ledger().setVoid(row.id(), row.transaction.status != TransactionStatus::voided);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
    }
}

void RegisterViewModel::toggleCleared(const RegisterEntry& row) {
    try {
        (void)m_vault.ledger().toggleCleared(row.id());
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
    }
}

void RegisterViewModel::clearSelection() { setSelectedEntryIds({}); }

// Replaces the selection with the delivered rows, so ids the filter hides drop out of it.
void RegisterViewModel::selectAllVisible() {
    QSet<QString> ids;
    ids.reserve(static_cast<qsizetype>(m_entries.size()));
    for (const RegisterEntry& row : m_entries)
        ids.insert(row.id());
    setSelectedEntryIds(ids);
}

// Each setter restarts the observation, three times in all; the generation number makes sure that
// only deliveries from the last restart are applied.
void RegisterViewModel::clearFilters() {
    setSearchText(QString());
    setStatusFilter(std::nullopt);
    setKindFilter(std::nullopt);
}

void RegisterViewModel::applyDelivery(const std::vector<RegisterEntry>& rows) {
    if (rows != m_entries) {
        m_entries = rows;
        Q_EMIT entriesChanged();
    }
    // Runs even when the rows are unchanged, since the selection may have changed since the last
    // delivery. It must follow the assignment above, so that the ids are checked against the new
    // rows.
    QSet<QString> kept;
    for (const RegisterEntry& row : m_entries)
        if (m_selectedEntryIds.contains(row.id())) kept.insert(row.id());
    setSelectedEntryIds(kept);
}

void RegisterViewModel::restartObservation() {
    // Cancelling cannot take back calls already queued on the event loop. Those carry the old
    // generation: a delivery queued under 4 finds 5 after a restart and is dropped, so rows for an
    // old filter never replace newer ones.
    m_observation.cancel();
    const quint64 generation = ++m_generation;
    QPointer<RegisterViewModel> self(this);
    // Deliveries are applied in a task of their own, after the work that caused them, and are
    // dropped once this model is gone.
    m_observation = m_vault.ledger().observeRegister(
        m_accountId, currentFilter(), this,
        [self, generation](const std::vector<RegisterEntry>& rows) {
            if (!self) return;
            // The inner lambda holds its own copy of rows, because the reference need not outlive
            // this callback while the queued call runs later.
            QMetaObject::invokeMethod(
                self.data(), [self, rows, generation] {
                    if (self && self->m_generation == generation) self->applyDelivery(rows);
                },
                Qt::QueuedConnection);
        },
        [self, generation](const QString& message) {
            if (!self) return;
            QMetaObject::invokeMethod(
                self.data(), [self, message, generation] {
                    if (self && self->m_generation == generation) self->setErrorMessage(message);
                },
                Qt::QueuedConnection);
        });
}

} // namespace quillfen
