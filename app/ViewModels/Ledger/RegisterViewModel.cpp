/*
 * Holds one account's register as a window delivered by the ledger service, plus a bounded cache
 * of row pages read on demand. Changing the search, a filter or the sort order restarts the
 * observation; its delivery replaces the window, empties the cache, announces the change and then
 * prunes the selection to rows still shown. Lookups try the cached pages first and fall back to
 * the full id list, which is fetched once per window. Writes go to the ledger service, and the
 * refreshed rows come back through the observation. Edits, deletions, moves and voiding first pass
 * a check that refuses reconciled lines unless the caller says they were confirmed.
 */
#include "ViewModels/Ledger/RegisterViewModel.h"

#include "Persistence/LedraError.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/LedgerService.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <functional>
#include <unordered_map>

namespace quillfen {

using ledra::RegisterEntry;
using ledra::TransactionStatus;

namespace {

// What an observation delivers, handed to the view model's own thread and kept in `held` when it
// differs from what is held, with `changed` emitted then.
template <typename Value, typename Held>
std::function<void(const Value&)> keepDelivered(RegisterViewModel* model, Held RegisterViewModel::*held,
                                                void (RegisterViewModel::*changed)()) {
    QPointer<RegisterViewModel> self(model);
    return [self, held, changed](const Value& value) {
        if (!self) return;
        // Queued even if the delivery already runs on the model's thread, so the field changes and
        // the signal fires from the event loop, not in the middle of the ledger's work.
        QMetaObject::invokeMethod(
            self.data(), [self, held, changed, value] {
                // The value is converted to the field's own type before comparing, as the two
                // types may differ. An equal value is dropped without a signal.
                if (!self || (self.data()->*held) == Held(value)) return;
                self.data()->*held = value;
                Q_EMIT(self.data()->*changed)();
            },
            Qt::QueuedConnection);
    };
}

} // namespace

RegisterViewModel::RegisterViewModel(ledra::LedraVault& vault, QString accountId, QObject* parent)
    : QObject(parent), m_vault(vault), m_accountId(std::move(accountId)) {
    // Starts with the default filter and sort order; the account id is already set by the
    // initializer list, which the observation needs.
    restartObservation();
    // A failure here is the register's own, which its observation reports.
    m_categoryTextsObservation = m_vault.ledger().observeRegisterCategoryTexts(
        m_accountId, this,
        keepDelivered<std::vector<ledra::RegisterCategoryText>>(this, &RegisterViewModel::m_categoryTexts,
                                                                &RegisterViewModel::categoryTextsChanged),
        [](const QString&) {});
    // A range that cannot be read (a sum past the money range) leaves the columns as they were.
    m_figureRangeObservation = m_vault.ledger().observeRegisterFigureRange(
        m_accountId, this,
        keepDelivered<ledra::RegisterFigureRange>(this, &RegisterViewModel::m_figureRange,
                                                  &RegisterViewModel::figureRangeChanged),
        [](const QString&) {});
}

void RegisterViewModel::setSelectedEntryIds(const QSet<QString>& ids) {
    // Stopping on an equal set keeps a view that mirrors the selection back into the model from
    // looping.
    if (ids == m_selectedEntryIds) return;
    m_selectedEntryIds = ids;
    Q_EMIT selectedEntryIdsChanged();
}

void RegisterViewModel::setSearchText(const QString& text) {
    const bool changed = text != m_searchText;
    m_searchText = text;
    if (changed) Q_EMIT searchTextChanged();
    // The restart happens even when the text is unchanged, so setting the same value again asks
    // the ledger for a new delivery; the signal is reserved for real changes. The two filters and
    // the sort order follow the same pattern.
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

void RegisterViewModel::setErrorMessage(std::optional<QString> message) {
    if (message == m_errorMessage) return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

bool RegisterViewModel::hasActiveFilter() const {
    // The sort order is left out, since it rearranges rows but hides none.
    return !m_searchText.isEmpty() || m_statusFilter.has_value() || m_kindFilter.has_value();
}

ledra::RegisterFilter RegisterViewModel::currentFilter() const {
    return ledra::RegisterFilter(m_searchText, m_statusFilter, m_kindFilter, std::nullopt, std::nullopt,
                                 m_sortDescending);
}

namespace {
// Screenfuls kept between deliveries: enough to scroll back and forth over a few thousand rows
// without reading them again, little enough to stay small on any register.
constexpr std::size_t kKeptPages = 40;
} // namespace

// Gives the row at a position, reading its page if it is not cached, so even this const call can
// query the vault and evict another page. The pointer lasts until its page is evicted or a changed
// delivery clears the cache; code that gathers several rows must copy each one before asking for
// the next.
const RegisterEntry* RegisterViewModel::entryAt(int row) const {
    if (row < 0 || row >= m_window.rowCount) return nullptr;
    // Pages are numbered from the window's first row. Were kPageSize 100, row 250 would be index
    // 50 of page 2.
    const int page = row / kPageSize;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        // A neighbouring screenful, when held, gives this one its running balances from its own: the
        // balances of a long register never have to be summed from its first line for each screenful.
        std::optional<ledra::LedgerService::BalanceAnchor> anchor;
        // The page before is preferred and lends its last row; otherwise the page after lends its
        // first. With neither held the anchor stays empty.
        if (const auto before = m_pages.find(page - 1); before != m_pages.end() && !before->second.empty())
            anchor = ledra::LedgerService::BalanceAnchor{before->second.back().id(), before->second.back().runningBalance};
        else if (const auto after = m_pages.find(page + 1); after != m_pages.end() && !after->second.empty())
            anchor = ledra::LedgerService::BalanceAnchor{after->second.front().id(), after->second.front().runningBalance};
        std::vector<RegisterEntry> rows;
        try {
            rows = m_vault.ledger().fetchRegisterRows(m_accountId, m_window, page * kPageSize, kPageSize, anchor);
        } catch (const std::exception& error) {
            // Drawing asks for rows; the failure is shown once drawing is done.
            QPointer<RegisterViewModel> self(const_cast<RegisterViewModel*>(this));
            QMetaObject::invokeMethod(
                self.data(), [self, message = errorDescription(error)] { if (self) self->setErrorMessage(message); },
                Qt::QueuedConnection);
            // Nothing is cached for the failed page, so the next request for one of its rows tries
            // the read again.
            return nullptr;
        }
        // The screenful farthest from this one makes room; the delivered first one stays.
        while (m_pages.size() >= kKeptPages) {
            // Page 0 counts as distance 0 and so is not picked while another page is held. With
            // pages 0, 3 and 40 held and page 5 wanted, the distances are 0, 2 and 35, and page 40
            // goes.
            auto farthest = std::max_element(m_pages.begin(), m_pages.end(), [page](const auto& a, const auto& b) {
                return (a.first == 0 ? 0 : std::abs(a.first - page)) < (b.first == 0 ? 0 : std::abs(b.first - page));
            });
            m_pages.erase(farthest);
        }
        // Inserted after the eviction, so the cache does not exceed kKeptPages and the new page
        // cannot be the one thrown out.
        it = m_pages.emplace(page, std::move(rows)).first;
    }
    const std::size_t index = static_cast<std::size_t>(row - page * kPageSize);
    // The page can hold fewer rows than the window promised if lines disappeared before the read.
    if (index >= it->second.size()) return nullptr;
    // Rows of a screenful read after a deletion, and before its delivery, may stand one place off.
    return &it->second[index];
}

// Copies the whole register, reading every page that is not cached, so its cost grows with the
// account. Rows that cannot be read are left out, and the result may then be shorter than the row
// count.
std::vector<RegisterEntry> RegisterViewModel::entries() const {
    std::vector<RegisterEntry> rows;
    rows.reserve(static_cast<std::size_t>(m_window.rowCount));
    for (int row = 0; row < m_window.rowCount; ++row)
        if (const RegisterEntry* entry = entryAt(row)) rows.push_back(*entry);
    return rows;
}

// Lists the ids of all rows in display order, so an id's index is its row. It throws when the
// vault fails; the list then stays unset and the next call tries again. The reference holds until
// a changed delivery resets the list.
const std::vector<QString>& RegisterViewModel::allIds() const {
    if (!m_allIds) {
        // Also true for an empty register, which gets its empty list without a query.
        if (static_cast<int>(m_window.firstRows.size()) == m_window.rowCount) {
            // A short register came whole with its delivery.
            m_allIds.emplace();
            for (const RegisterEntry& row : m_window.firstRows)
                m_allIds->push_back(row.id());
        } else {
            m_allIds = m_vault.ledger().fetchRegisterIds(m_accountId, m_window);
        }
    }
    return *m_allIds;
}

std::optional<int> RegisterViewModel::rowOf(const QString& id) const {
    // A row on a cached page is found without touching the vault. Its position is the page's first
    // row plus its index in the page.
    for (const auto& [page, rows] : m_pages)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id() == id) return page * kPageSize + static_cast<int>(i);
    try {
        const std::vector<QString>& ids = allIds();
        const auto it = std::find(ids.begin(), ids.end(), id);
        if (it != ids.end()) return static_cast<int>(it - ids.begin());
    } catch (const std::exception&) {
        // A failing vault shows its error through the observation.
    }
    return std::nullopt;
}

std::vector<int> RegisterViewModel::selectedRows() const {
    std::vector<int> rows;
    if (m_selectedEntryIds.isEmpty()) return rows;
    QSet<QString> unseen = m_selectedEntryIds;
    // Each id found is struck from the unseen set, so an empty set afterwards proves that the
    // cached pages held the whole selection.
    for (const auto& [page, pageRows] : m_pages)
        for (std::size_t i = 0; i < pageRows.size(); ++i)
            if (unseen.remove(pageRows[i].id())) rows.push_back(page * kPageSize + static_cast<int>(i));
    if (!unseen.isEmpty()) {
        // The partial result is dropped because the id list is searched for the full selection;
        // keeping it would list the cached rows twice. If the list cannot be fetched, the result
        // is empty rather than partial.
        rows.clear();
        try {
            const std::vector<QString>& ids = allIds();
            for (std::size_t i = 0; i < ids.size(); ++i)
                if (m_selectedEntryIds.contains(ids[i])) rows.push_back(static_cast<int>(i));
        } catch (const std::exception&) {
            // As in rowOf.
        }
    }
    // Callers get ascending rows whatever order the cached pages were walked in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QSet<QString> RegisterViewModel::idsAt(const std::vector<int>& rows) const {
    QSet<QString> ids;
    ids.reserve(static_cast<qsizetype>(rows.size()));
    // The cache is used only if it covers every requested row. A row of -1 leaves a negative
    // remainder that becomes a huge unsigned index, fails the size test and sends the call to the
    // id list, where it is skipped.
    const bool allRead = std::all_of(rows.begin(), rows.end(), [this](int row) {
        const auto page = m_pages.find(row / kPageSize);
        return page != m_pages.end() && static_cast<std::size_t>(row % kPageSize) < page->second.size();
    });
    if (allRead) {
        for (const int row : rows)
            ids.insert(m_pages.at(row / kPageSize)[static_cast<std::size_t>(row % kPageSize)].id());
        return ids;
    }
    try {
        const std::vector<QString>& all = allIds();
        for (const int row : rows)
            if (row >= 0 && static_cast<std::size_t>(row) < all.size()) ids.insert(all[static_cast<std::size_t>(row)]);
    } catch (const std::exception& error) {
        // The method is const and may run while a view is working, so the message is set later
        // from the event loop. The ids gathered so far are still returned.
        QPointer<RegisterViewModel> self(const_cast<RegisterViewModel*>(this));
        QMetaObject::invokeMethod(
            self.data(), [self, message = errorDescription(error)] { if (self) self->setErrorMessage(message); },
            Qt::QueuedConnection);
    }
    return ids;
}

// Searches cached pages only: null means the row is not in memory, not that it is absent from the
// register. The pointer has the same lifetime as one from entryAt().
const RegisterEntry* RegisterViewModel::entry(const QString& id) const {
    for (const auto& [page, rows] : m_pages)
        for (const RegisterEntry& row : rows)
            if (row.id() == id) return &row;
    return nullptr;
}

// Tries the cache, then looks up the row's position and reads its page. The entry is returned by
// value, so it outlives later evictions.
std::optional<RegisterEntry> RegisterViewModel::singleSelectedEntry() const {
    if (m_selectedEntryIds.size() != 1) return std::nullopt;
    if (const RegisterEntry* row = entry(*m_selectedEntryIds.cbegin())) return *row;
    if (const std::optional<int> position = rowOf(*m_selectedEntryIds.cbegin()))
        if (const RegisterEntry* row = entryAt(*position)) return *row;
    return std::nullopt;
}

std::vector<RegisterEntry> RegisterViewModel::selectedEntries() const {
    std::vector<RegisterEntry> rows;
    // Each row is copied before the next is requested, because reading a further page may evict
    // the one just used.
    for (const int position : selectedRows())
        if (const RegisterEntry* row = entryAt(position)) rows.push_back(*row);
    return rows;
}

ledra::MoneyAmount RegisterViewModel::selectedNetTotal() const {
    // An empty selection needs no query. A failing query throws to the caller here, unlike in the
    // write methods, which turn it into an error message.
    if (m_selectedEntryIds.isEmpty()) return {};
    // The selection holds only shown rows (each delivery prunes it), so the lines' own sum is the
    // sum of the selected rows, read or not.
    return m_vault.ledger().summarizeLines(m_selectedEntryIds).netAmount;
}

// No ids means the current selection, while an empty set given explicitly stays empty and makes
// the bulk methods return 0.
QSet<QString> RegisterViewModel::resolve(const Ids& ids) const {
    return ids ? *ids : m_selectedEntryIds;
}

// Cached rows answer first, and one reconciled line among them ends the search. Of five ids with
// three cached and none of those reconciled, just the other two are asked of the ledger.
bool RegisterViewModel::touchesReconciled(const Ids& ids) const {
    const QSet<QString> wanted = resolve(ids);
    if (wanted.isEmpty()) return false;
    QSet<QString> unseen = wanted;
    for (const auto& [page, rows] : m_pages) {
        for (const RegisterEntry& row : rows) {
            if (!wanted.contains(row.id())) continue;
            if (row.transaction.status == TransactionStatus::reconciled) return true;
            unseen.remove(row.id());
        }
    }
    if (unseen.isEmpty()) return false;
    // Lines not read yet, or that the current filter hides, are looked up, so hiding a line never
    // bypasses the question.
    try {
        return m_vault.ledger().summarizeLines(unseen).anyReconciled;
    } catch (const std::exception&) {
        // The write itself will report a failing database.
        return false;
    }
}

bool RegisterViewModel::draftEditsReconciled(const ledra::TransactionDraft& draft) const {
    // A draft without an id is a new transaction and has no reconciled line to protect.
    return draft.id && touchesReconciled(QSet<QString>{*draft.id});
}

// True means the write must stop, with the reason already in the error message. It goes before the
// write, so a refused call changes nothing in the vault.
bool RegisterViewModel::refuseUnconfirmed(bool touches, bool confirmed) {
    if (!touches || confirmed) return false;
    setErrorMessage(ledra::LedraError::cannotModifyReconciledWithoutConfirmation().message());
    return true;
}

bool RegisterViewModel::save(const ledra::TransactionDraft& draft, bool reconciledConfirmed) {
    if (refuseUnconfirmed(draftEditsReconciled(draft), reconciledConfirmed)) return false;
    try {
        const ledra::Transaction saved = m_vault.ledger().saveTransaction(draft);
        // A new transaction has its id only after saving, so the selection is set from the
        // returned one. If the current filter hides the line, a later delivery prunes it again.
        setSelectedEntryIds(QSet<QString>{saved.id});
        return true;
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return false;
    }
}

bool RegisterViewModel::deleteEntry(const RegisterEntry& row, bool reconciledConfirmed) {
    // The status comes from the entry passed in, without a query.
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

int RegisterViewModel::deleteSelected(const Ids& ids, bool reconciledConfirmed) {
    const QSet<QString> targets = resolve(ids);
    if (targets.isEmpty()) return 0;
    if (refuseUnconfirmed(touchesReconciled(targets), reconciledConfirmed)) return 0;
    try {
        const int count = m_vault.ledger().deleteTransactions(targets);
        // Subtracting the targets keeps the rest selected when explicit ids were given: with a, b
        // and c selected and b deleted, a and c remain. A failed deletion leaves the selection
        // alone.
        setSelectedEntryIds(m_selectedEntryIds - targets);
        return count;
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return 0;
    }
}

int RegisterViewModel::moveSelected(const QString& toAccountId, const Ids& ids, bool reconciledConfirmed) {
    const QSet<QString> targets = resolve(ids);
    if (targets.isEmpty()) return 0;
    if (refuseUnconfirmed(touchesReconciled(targets), reconciledConfirmed)) return 0;
    try {
        const int count = m_vault.ledger().moveTransactions(targets, toAccountId);
        // Moved lines belong to the other account from now on, so they leave this register's
        // selection at once instead of waiting for the next delivery.
        setSelectedEntryIds(m_selectedEntryIds - targets);
        return count;
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return 0;
    }
}

// The lines stay in the register, so the selection is kept; if a filter now hides them, the next
// delivery prunes them.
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

void RegisterViewModel::toggleVoid(const RegisterEntry& row, bool reconciledConfirmed) {
    if (refuseUnconfirmed(row.transaction.status == TransactionStatus::reconciled, reconciledConfirmed)) return;
    // The new state is the opposite of the one in the entry passed in: a void line is restored,
    // any other is voided.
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

// Selects every row the current filter lets through, including those not read yet. If the ids
// cannot be fetched, the old selection stays.
void RegisterViewModel::selectAllVisible() {
    QSet<QString> ids;
    try {
        const std::vector<QString>& all = allIds();
        ids = QSet<QString>(all.begin(), all.end());
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return;
    }
    setSelectedEntryIds(ids);
}

void RegisterViewModel::clearFilters() {
    // Each setter restarts the observation with the filters as they stand at that moment. The
    // first two are cancelled by the next, so just the third, with everything cleared, can
    // deliver.
    setSearchText(QString());
    setStatusFilter(std::nullopt);
    setKindFilter(std::nullopt);
}

void RegisterViewModel::applyDelivery(const ledra::RegisterWindow& window) {
    // The first delivery counts even if it equals the default window, so that listeners hear of an
    // empty register too. Later ones equal to the window held keep the cache and send no signal.
    if (!m_delivered || !(window == m_window)) {
        m_delivered = true;
        m_window = window;
        // Cached pages and ids describe positions in the old window and would point at wrong rows
        // in the new one. They must go before entriesChanged, since listeners read rows again in
        // response.
        m_pages.clear();
        m_allIds.reset();
        if (!m_window.firstRows.empty()) m_pages.emplace(0, m_window.firstRows);
        Q_EMIT entriesChanged();
    }
    if (m_selectedEntryIds.isEmpty()) return;
    QSet<QString> kept;
    // Keeps the selected ids that are still shown. The first rows are checked without a query, and
    // the id list is fetched only if some ids remain and the register is longer than those rows.
    QSet<QString> unseen = m_selectedEntryIds;
    for (const RegisterEntry& row : m_window.firstRows)
        if (unseen.remove(row.id())) kept.insert(row.id());
    if (!unseen.isEmpty() && static_cast<int>(m_window.firstRows.size()) < m_window.rowCount) {
        try {
            for (const QString& id : allIds())
                if (unseen.contains(id)) kept.insert(id);
        } catch (const std::exception& error) {
            setErrorMessage(errorDescription(error));
            // Without the id list nobody can tell which lines are gone, so the selection stays as
            // it was.
            return;
        }
    }
    setSelectedEntryIds(kept);
}

void RegisterViewModel::restartObservation() {
    m_observation.cancel();
    // Callbacks carry the number of the observation they belong to. If the counter has moved from
    // 4 to 5, a delivery or error still carrying 4 is ignored and cannot overwrite the result of a
    // newer filter.
    const quint64 generation = ++m_generation;
    QPointer<RegisterViewModel> self(this);
    // The ledger delivers in a task of its own on this thread, after the work that caused the
    // delivery, and nothing once the observation is cancelled: the rows are applied there and then,
    // so a first screenful that is ready before the new screen first paints is in that paint.
    m_observation = m_vault.ledger().observeRegisterWindow(
        m_accountId, currentFilter(), kPageSize, this,
        [self, generation](const ledra::RegisterWindow& window) {
            if (self && self->m_generation == generation) self->applyDelivery(window);
        },
        [self, generation](const QString& message) {
            if (self && self->m_generation == generation) self->setErrorMessage(message);
        });
}

} // namespace quillfen
