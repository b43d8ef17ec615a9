#pragma once

#include "Models/Ledger/RegisterCategoryText.h"
#include "Models/Ledger/RegisterEntry.h"
#include "Models/Ledger/RegisterFigureRange.h"
#include "Models/Ledger/RegisterFilter.h"
#include "Models/Ledger/RegisterWindow.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Models/Ledger/TransactionKind.h"
#include "Models/Ledger/TransactionStatus.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/ObservationToken.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

// The check register of one account: the rows the ledger computes (with running balances) under
// the current search, filters and sort order, the user's multi-selection and the last failure.
// One register observation runs at a time; every assignment to a query property restarts it, and
// each delivery prunes the selection to the delivered rows. Writes go through the ledger; the
// observation then brings the new rows, so nothing here reloads by hand.
//
// The observation delivers a register window: the number of rows and the first screenful. Other
// rows are read when they are first asked for, a screenful at a time, and kept until the next
// delivery, so an account of 60,000 lines opens and scrolls like a short one; the selection's
// totals and "Select All" ask the ledger about the whole filter, not only the rows read so far.
//
// A write that would change a reconciled line (edit, void, move, delete) is refused with the
// "cannot modify reconciled" sentence unless the caller passes reconciledConfirmed: the screen asks
// the user first (touchesReconciled tells it when to), so a statement that was balanced is never
// changed by one careless click.
class RegisterViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QSet<QString> selectedEntryIds READ selectedEntryIds WRITE setSelectedEntryIds NOTIFY
                   selectedEntryIdsChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(std::optional<ledra::TransactionStatus> statusFilter READ statusFilter WRITE setStatusFilter NOTIFY
                   statusFilterChanged)
    Q_PROPERTY(std::optional<ledra::TransactionKind> kindFilter READ kindFilter WRITE setKindFilter NOTIFY
                   kindFilterChanged)
    Q_PROPERTY(bool sortDescending READ sortDescending WRITE setSortDescending NOTIFY sortDescendingChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)

public:
    using Ids = std::optional<QSet<QString>>;

    // Starts observing at once; the first rows arrive once the current event-loop work is done.
    RegisterViewModel(ledra::LedraVault& vault, QString accountId, QObject* parent = nullptr);

    [[nodiscard]] ledra::LedraVault& vault() const { return m_vault; }
    [[nodiscard]] const QString& accountId() const { return m_accountId; }
    // Rows read at a time; the first delivery brings the first of these screenfuls.
    static constexpr int kPageSize = 100;

    // The rows the current query shows, as last delivered.
    [[nodiscard]] int rowCount() const { return m_window.rowCount; }
    // The query those rows were read for; the current one is ahead of it until its rows arrive.
    [[nodiscard]] const ledra::RegisterFilter& shownFilter() const { return m_window.filter; }
    // Whether any rows were delivered yet: until then no rows says nothing about the register.
    [[nodiscard]] bool hasDelivered() const { return m_delivered; }
    // The row at a position (read with its screenful when first asked for); null past the end, or
    // for a line deleted since the last delivery (the next one is then on its way).
    [[nodiscard]] const ledra::RegisterEntry* entryAt(int row) const;
    // Every row, in display order: reads the whole register, so it is for short ones.
    [[nodiscard]] std::vector<ledra::RegisterEntry> entries() const;
    // The category column's texts of the account's lines that are not split, each once (whatever the
    // filter), as last delivered: with the rows in view, what the screen sizes that column by.
    [[nodiscard]] const std::vector<ledra::RegisterCategoryText>& categoryTexts() const { return m_categoryTexts; }
    // The extremes of the account's amounts and balances (whatever the filter), as last delivered;
    // none until the first delivery. What the screen sizes the money columns by.
    [[nodiscard]] const std::optional<ledra::RegisterFigureRange>& figureRange() const { return m_figureRange; }
    // The row of the line with this id in the current query, if it shows; read from the screenfuls
    // held, else from the query's ids.
    [[nodiscard]] std::optional<int> rowOf(const QString& id) const;
    // The positions of the selected rows, ascending.
    [[nodiscard]] std::vector<int> selectedRows() const;
    // The ids of the rows at these positions; rows not read yet are not read for it.
    [[nodiscard]] QSet<QString> idsAt(const std::vector<int>& rows) const;
    [[nodiscard]] const QSet<QString>& selectedEntryIds() const { return m_selectedEntryIds; }
    void setSelectedEntryIds(const QSet<QString>& ids);
    [[nodiscard]] const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    [[nodiscard]] std::optional<ledra::TransactionStatus> statusFilter() const { return m_statusFilter; }
    void setStatusFilter(std::optional<ledra::TransactionStatus> status);
    [[nodiscard]] std::optional<ledra::TransactionKind> kindFilter() const { return m_kindFilter; }
    void setKindFilter(std::optional<ledra::TransactionKind> kind);
    [[nodiscard]] bool sortDescending() const { return m_sortDescending; }
    void setSortDescending(bool descending);
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message);

    // Search text of at least one character (spaces count), or a status or kind filter.
    [[nodiscard]] bool hasActiveFilter() const;
    [[nodiscard]] ledra::RegisterFilter currentFilter() const;
    [[nodiscard]] std::optional<ledra::RegisterEntry> singleSelectedEntry() const;
    [[nodiscard]] std::vector<ledra::RegisterEntry> selectedEntries() const;
    // The net effect of the selected rows, void lines counting zero. Throws std::overflow_error
    // when the sum leaves the range of money (the screen then shows that sentence).
    [[nodiscard]] ledra::MoneyAmount selectedNetTotal() const;
    // The row with this id among the rows read so far.
    [[nodiscard]] const ledra::RegisterEntry* entry(const QString& id) const;

    // Whether a write on these lines (none: the selection) would change a reconciled line.
    [[nodiscard]] bool touchesReconciled(const Ids& ids = std::nullopt) const;
    // Whether saving the draft would replace a line that is reconciled now.
    [[nodiscard]] bool draftEditsReconciled(const ledra::TransactionDraft& draft) const;

    // Saves the draft; on success the selection is exactly the saved line. False on failure.
    bool save(const ledra::TransactionDraft& draft, bool reconciledConfirmed = false);
    // True when the line was deleted; otherwise errorMessage says why.
    bool deleteEntry(const ledra::RegisterEntry& entry, bool reconciledConfirmed = false);
    int deleteSelected(const Ids& ids = std::nullopt, bool reconciledConfirmed = false);
    int moveSelected(const QString& toAccountId, const Ids& ids = std::nullopt, bool reconciledConfirmed = false);
    // Only unreconciled and cleared lines change, so no reconciled line is ever touched here.
    int setSelectedStatus(ledra::TransactionStatus status, const Ids& ids = std::nullopt);
    void toggleVoid(const ledra::RegisterEntry& entry, bool reconciledConfirmed = false);
    void toggleCleared(const ledra::RegisterEntry& entry);
    void clearSelection();
    void selectAllVisible();
    void clearFilters();
    void restartObservation();

Q_SIGNALS:
    void entriesChanged();
    void categoryTextsChanged();
    void figureRangeChanged();
    void selectedEntryIdsChanged();
    void searchTextChanged();
    void statusFilterChanged();
    void kindFilterChanged();
    void sortDescendingChanged();
    void errorMessageChanged();

private:
    [[nodiscard]] QSet<QString> resolve(const Ids& ids) const;
    [[nodiscard]] bool refuseUnconfirmed(bool touchesReconciled, bool confirmed);
    void applyDelivery(const ledra::RegisterWindow& window);
    // The ids of every row in display order, read once per delivery when first needed.
    [[nodiscard]] const std::vector<QString>& allIds() const;

    ledra::LedraVault& m_vault;
    const QString m_accountId;
    ledra::RegisterWindow m_window;
    bool m_delivered = false;
    // Screenfuls read since the last delivery, by number; the first one came with the delivery.
    mutable std::map<int, std::vector<ledra::RegisterEntry>> m_pages;
    mutable std::optional<std::vector<QString>> m_allIds;
    QSet<QString> m_selectedEntryIds;
    QString m_searchText;
    std::optional<ledra::TransactionStatus> m_statusFilter;
    std::optional<ledra::TransactionKind> m_kindFilter;
    bool m_sortDescending = true;
    std::optional<QString> m_errorMessage;
    // Deliveries of an observation that was replaced are dropped.
    quint64 m_generation = 0;
    ledra::ObservationToken m_observation;
    std::vector<ledra::RegisterCategoryText> m_categoryTexts;
    ledra::ObservationToken m_categoryTextsObservation;
    std::optional<ledra::RegisterFigureRange> m_figureRange;
    ledra::ObservationToken m_figureRangeObservation;
};

} // namespace quillfen
