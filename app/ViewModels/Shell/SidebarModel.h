#pragma once

#include "App/SidebarDestination.h"
#include "Models/Ledger/AccountGroup.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/MoneyAmount.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace quillfen {

class AppState;

// The sidebar as a tree: the fixed destinations, then one section per account group that holds an
// account (its accounts as children, in the order of AppState's account summaries), then the net
// worth. It follows AppState's observed account summaries, so a write anywhere shows here without
// a refresh. Balances use each account's own currency; the section totals and the net worth add
// the raw amounts as US dollars, without conversion. Only destination and account rows are
// selectable.
class SidebarModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum class Column { name, badge, balance, ColumnCount };
    enum class RowKind { destination, groupHeader, account, netWorth };
    enum Role {
        // The SidebarDestination of a selectable row; invalid for the others.
        DestinationRole = Qt::UserRole + 1,
        // The RowKind, as an int.
        RowKindRole,
        // The unformatted balance or total (MoneyAmount::rawValue), when the row has one.
        RawBalanceRole,
    };

    // The destination rows, in sidebar order (which is not the declaration order of the kinds).
    [[nodiscard]] static const std::vector<SidebarDestination::Kind>& destinationOrder();

    explicit SidebarModel(AppState& state, QObject* parent = nullptr);

    // The number of review-queue items waiting per account id; a count of 1 or more shows as the
    // account's badge, and their total on "Statements to Read". "Bills & Deposits" shows the number
    // of occurrences due in the next 30 days.
    void setPendingImportCounts(const QHash<QString, int>& countsByAccountId);

    [[nodiscard]] QModelIndex indexOf(const SidebarDestination& destination) const;
    [[nodiscard]] std::optional<SidebarDestination> destinationAt(const QModelIndex& index) const;

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TopRow {
        RowKind kind = RowKind::destination;
        SidebarDestination::Kind destination = SidebarDestination::Kind::home;
        ledra::AccountGroup group = ledra::AccountGroup::banking;
        std::vector<ledra::AccountSummary> accounts;
        // None when the sum does not fit in a MoneyAmount; the sentence says so instead.
        std::optional<ledra::MoneyAmount> total;
        QString totalFailure;
    };

    void rebuild();
    [[nodiscard]] std::vector<TopRow> buildRows() const;
    [[nodiscard]] static bool sameShape(const std::vector<TopRow>& a, const std::vector<TopRow>& b);
    [[nodiscard]] QVariant topRowData(const TopRow& row, Column column, int role) const;
    [[nodiscard]] QVariant accountData(const ledra::AccountSummary& summary, Column column, int role) const;
    [[nodiscard]] static QVariant badgeText(qint64 count);
    [[nodiscard]] qint64 pendingTotal() const;

    AppState& m_state;
    QHash<QString, int> m_pendingCounts;
    std::vector<TopRow> m_rows;
};

} // namespace quillfen
