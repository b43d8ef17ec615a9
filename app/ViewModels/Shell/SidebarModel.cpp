/*
 * Presents the accounts and fixed destinations as a two-level Qt item tree with name, badge and
 * balance columns. buildRows() takes a snapshot of AppState's summaries into m_rows, and rebuild()
 * swaps in a new one, resetting the model only when the structure differs. An index stores no
 * pointer: its internal id is 0 for a top-level row, or the section's row plus one for an account,
 * and every lookup decodes it that way. Badges are kept apart from the rows, so counts can change
 * without a rebuild and survive one.
 */
#include "ViewModels/Shell/SidebarModel.h"

#include <algorithm>
#include <limits>

#include "App/AppState.h"
#include "App/Bills/BillsState.h"
#include "App/Import/ImportQueueState.h"
#include "Models/Ledger/AccountType.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

#include <stdexcept>

namespace quillfen {

namespace {

using Kind = SidebarDestination::Kind;

// Children carry their section's top-level row + 1 as internal id; top-level rows carry 0.
constexpr quintptr kTopLevel = 0;

const QString kUsd = QStringLiteral("USD");

// An overflow empties the total for good: if the third of five amounts does not fit, the last two
// are skipped and the first error text stays. A partial sum is thus never shown as a total. The
// caller must start with a value, since an empty total is taken as already failed.
void addTotal(std::optional<ledra::MoneyAmount>& total, QString& failure, ledra::MoneyAmount amount) {
    if (!total) return;
    try {
        *total += amount;
    } catch (const std::overflow_error& error) {
        total.reset();
        failure = QString::fromUtf8(error.what());
    }
}

// An invalid QVariant leaves the colour to the view. That is also the answer for a total that
// overflowed, whose sign is unknown.
QVariant negativeBrush(const std::optional<ledra::MoneyAmount>& amount) {
    if (amount && amount->isNegative()) return QBrush(Qt::red);
    return {};
}

} // namespace

// buildRows() puts these first and in this order, so the position here is also the top-level row:
// home is row 0, statementsToRead row 2. The list is built once, on the first call.
const std::vector<SidebarDestination::Kind>& SidebarModel::destinationOrder() {
    static const std::vector<Kind> order = {
        Kind::home,           Kind::accountsOverview, Kind::statementsToRead, Kind::billsAndDeposits,
        Kind::cashFlowForecast, Kind::budgets,        Kind::investments,      Kind::loansAndDebt,
        Kind::expenseReports, Kind::taxHub,           Kind::reports,          Kind::lifetimePlanner,
        Kind::categories,
    };
    return order;
}

SidebarModel::SidebarModel(AppState& state, QObject* parent) : QAbstractItemModel(parent), m_state(state) {
    // The rows must exist before the first followPendingCounts() call below, which walks them to
    // announce badges.
    m_rows = buildRows();
    connect(&m_state, &AppState::accountSummariesChanged, this, &SidebarModel::rebuild);
    // Copies the queue's 64-bit counts into the int map used here. The clamp comes before the
    // cast, so 3,000,000,000 becomes 2,147,483,647 rather than wrapping to a negative number.
    const auto followPendingCounts = [this] {
        QHash<QString, int> counts;
        const auto& pending = m_state.feature<ImportQueueState>().pendingImportCountsByAccount();
        for (auto it = pending.begin(); it != pending.end(); ++it)
            counts.insert(it.key(), static_cast<int>(std::min<qint64>(it.value(), std::numeric_limits<int>::max())));
        setPendingImportCounts(counts);
    };
    connect(&m_state.feature<ImportQueueState>(), &ImportQueueState::pendingImportCountsByAccountChanged, this,
            followPendingCounts);
    // The signal reports only later changes, so counts already waiting at construction are fetched
    // by hand.
    followPendingCounts();
    // "Bills & Deposits" counts the occurrences of the next 30 days.
    connect(&m_state.feature<BillsState>(), &BillsState::upcomingOccurrencesChanged, this, [this] {
        // indexOf() answers with column 0, hence the step sideways to the badge. Nothing is stored
        // here: data() reads the size of the occurrence list each time it is asked.
        const QModelIndex bills =
            indexOf(SidebarDestination(Kind::billsAndDeposits)).siblingAtColumn(static_cast<int>(Column::badge));
        Q_EMIT dataChanged(bills, bills, {Qt::DisplayRole});
    });
}

// Announces every badge cell instead of working out which changed. A range in dataChanged must lie
// under one parent, so each section's accounts get a signal of their own.
void SidebarModel::setPendingImportCounts(const QHash<QString, int>& countsByAccountId) {
    if (countsByAccountId == m_pendingCounts) return;
    m_pendingCounts = countsByAccountId;
    const int badge = static_cast<int>(Column::badge);
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        const QModelIndex top = index(row, badge);
        Q_EMIT dataChanged(top, top, {Qt::DisplayRole});
        // The parent index is taken in column 0, because rowCount() reports no children under any
        // other column and index() would then return an invalid index.
        if (const int children = rowCount(index(row, 0)); children > 0)
            Q_EMIT dataChanged(index(0, badge, index(row, 0)), index(children - 1, badge, index(row, 0)),
                               {Qt::DisplayRole});
    }
}

// Builds the whole tree without touching m_rows or sending signals, so rebuild() can compare
// before it commits. With accounts in two groups, rows 0 to 12 are destinations, 13 and 14
// sections, and 15 the net worth.
std::vector<SidebarModel::TopRow> SidebarModel::buildRows() const {
    std::vector<TopRow> rows;
    for (Kind kind : destinationOrder()) {
        TopRow row;
        row.destination = kind;
        rows.push_back(std::move(row));
    }
    const std::vector<ledra::AccountSummary>& summaries = m_state.accountSummaries();
    TopRow netWorth;
    netWorth.kind = RowKind::netWorth;
    // A zero amount, not an empty optional, which addTotal() would read as a failure. Destination
    // rows keep theirs empty, as they have no balance.
    netWorth.total = ledra::MoneyAmount();
    for (ledra::AccountGroup group : ledra::allAccountGroups()) {
        TopRow section;
        section.kind = RowKind::groupHeader;
        section.group = group;
        section.total = ledra::MoneyAmount();
        for (const ledra::AccountSummary& summary : summaries) {
            if (ledra::group(summary.account.type) != group) continue;
            section.accounts.push_back(summary);
            addTotal(section.total, section.totalFailure, summary.currentBalance);
            // The net worth adds the accounts themselves, not the section totals, so each of the
            // two can overflow without the other.
            addTotal(netWorth.total, netWorth.totalFailure, summary.currentBalance);
        }
        if (!section.accounts.empty()) rows.push_back(std::move(section));
    }
    rows.push_back(std::move(netWorth));
    return rows;
}

// Compares only what decides where rows are: kinds, groups and account ids in order. A changed
// order within a section counts as a new shape, a changed balance or name does not. The
// destination kinds need no comparison, since both lists take them from destinationOrder().
bool SidebarModel::sameShape(const std::vector<TopRow>& a, const std::vector<TopRow>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].group != b[i].group || a[i].accounts.size() != b[i].accounts.size())
            return false;
        for (size_t j = 0; j < a[i].accounts.size(); ++j)
            if (a[i].accounts[j].id() != b[i].accounts[j].id()) return false;
    }
    return true;
}

void SidebarModel::rebuild() {
    std::vector<TopRow> rows = buildRows();
    if (!sameShape(rows, m_rows)) {
        // Accounts came, went or moved between sections: the tree is rebuilt, and the view selects
        // the current destination again afterwards.
        beginResetModel();
        // The swap must sit between the begin and end calls, which make views drop their indexes.
        // If a new section appeared at row 13, an old account index with internal id 14 would
        // otherwise point into the wrong section.
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // Only balances, names or flags changed: the rows stay, so the selection and scroll position do.
    m_rows = std::move(rows);
    const int lastColumn = static_cast<int>(Column::ColumnCount) - 1;
    // One signal for the top-level row and one for its accounts, for all columns. No roles are
    // named, which tells views that any role may have changed, such as the colour of a closed
    // account.
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        Q_EMIT dataChanged(index(row, 0), index(row, lastColumn));
        if (const int children = static_cast<int>(m_rows[static_cast<size_t>(row)].accounts.size()); children > 0)
            Q_EMIT dataChanged(index(0, 0, index(row, 0)), index(children - 1, lastColumn, index(row, 0)));
    }
}

// Returns a column 0 index, or an invalid one when an account has no row. Section headers and the
// net worth are never found, as they stand for no destination.
QModelIndex SidebarModel::indexOf(const SidebarDestination& destination) const {
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        const TopRow& top = m_rows[static_cast<size_t>(row)];
        if (!destination.isAccount()) {
            if (top.kind == RowKind::destination && top.destination == destination.kind()) return index(row, 0);
            continue;
        }
        for (int child = 0; child < static_cast<int>(top.accounts.size()); ++child)
            if (top.accounts[static_cast<size_t>(child)].id() == destination.accountId())
                return index(child, 0, index(row, 0));
    }
    return {};
}

std::optional<SidebarDestination> SidebarModel::destinationAt(const QModelIndex& index) const {
    // An index of another model, such as a proxy, carries a different row and internal id and must
    // be mapped to this model first.
    if (!index.isValid() || index.model() != this) return std::nullopt;
    if (index.internalId() != kTopLevel) {
        const TopRow& section = m_rows[index.internalId() - 1];
        return SidebarDestination::account(section.accounts[static_cast<size_t>(index.row())].id());
    }
    const TopRow& top = m_rows[static_cast<size_t>(index.row())];
    if (top.kind != RowKind::destination) return std::nullopt;
    return SidebarDestination(top.destination);
}

// hasIndex() checks the row and column against rowCount() and columnCount(), so an index is made
// only for a cell that exists at that moment.
QModelIndex SidebarModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) return {};
    if (!parent.isValid()) return createIndex(row, column, kTopLevel);
    // The added one keeps a section in row 0 distinct from kTopLevel. Accounts of the section in
    // row 13 get id 14, and parent() turns 14 back into 13.
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex SidebarModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kTopLevel) return {};
    // Parents are in column 0 by Qt's convention, whichever column the child is in.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kTopLevel);
}

// Only sections have accounts in their row, so destinations and the net worth give 0 without a
// special case. Accounts themselves are stopped by the internal id test.
int SidebarModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(m_rows.size());
    if (parent.column() != 0 || parent.internalId() != kTopLevel) return 0;
    return static_cast<int>(m_rows[static_cast<size_t>(parent.row())].accounts.size());
}

int SidebarModel::columnCount(const QModelIndex&) const {
    return static_cast<int>(Column::ColumnCount);
}

// Section headers can be expanded but not selected. The never-has-children flag must stay off
// them, since it tells a view not to look for child rows.
Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.internalId() != kTopLevel) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const TopRow& top = m_rows[static_cast<size_t>(index.row())];
    if (top.kind == RowKind::destination) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (top.kind == RowKind::netWorth) return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled;
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const {
    // Everything below indexes m_rows without a bounds check, so this test has to come first.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const auto column = static_cast<Column>(index.column());
    if (index.internalId() != kTopLevel) {
        const TopRow& section = m_rows[index.internalId() - 1];
        return accountData(section.accounts[static_cast<size_t>(index.row())], column, role);
    }
    return topRowData(m_rows[static_cast<size_t>(index.row())], column, role);
}

// Roles with their own answer come first and the rest stop at the DisplayRole test, so the switch
// deals with text alone. The first three roles ignore the column, which lets a caller ask any cell
// of the row.
QVariant SidebarModel::topRowData(const TopRow& row, Column column, int role) const {
    if (role == RowKindRole) return static_cast<int>(row.kind);
    if (role == DestinationRole)
        return row.kind == RowKind::destination ? QVariant::fromValue(SidebarDestination(row.destination)) : QVariant();
    if (role == RawBalanceRole) {
        if (row.kind == RowKind::destination || !row.total) return {};
        return QVariant::fromValue(row.total->rawValue());
    }
    if (role == Qt::FontRole && row.kind != RowKind::destination) {
        QFont font;
        font.setBold(true);
        return font;
    }
    // Only the net worth is red when below zero; a section total has no colour of its own.
    if (role == Qt::ForegroundRole && row.kind == RowKind::netWorth && column == Column::balance)
        return negativeBrush(row.total);
    if (role == Qt::ToolTipRole && column == Column::balance && !row.total) return row.totalFailure;
    if (role != Qt::DisplayRole) return {};

    switch (row.kind) {
    case RowKind::destination:
        if (column == Column::name) return SidebarDestination::label(row.destination);
        if (column == Column::badge && row.destination == Kind::statementsToRead) return badgeText(pendingTotal());
        if (column == Column::badge && row.destination == Kind::billsAndDeposits)
            return badgeText(static_cast<qint64>(m_state.feature<BillsState>().upcomingOccurrences().size()));
        return {};
    case RowKind::groupHeader:
    case RowKind::netWorth:
        if (column == Column::name)
            return row.kind == RowKind::netWorth ? QStringLiteral("Net Worth") : ledra::displayName(row.group);
        if (column == Column::balance) return row.total ? row.total->formatted(kUsd) : row.totalFailure;
        return {};
    // Top-level rows never have this kind; the case is listed so that the switch names every
    // RowKind.
    case RowKind::account: break;
    }
    return {};
}

QVariant SidebarModel::accountData(const ledra::AccountSummary& summary, Column column, int role) const {
    switch (role) {
    case RowKindRole: return static_cast<int>(RowKind::account);
    case DestinationRole: return QVariant::fromValue(SidebarDestination::account(summary.id()));
    case RawBalanceRole: return QVariant::fromValue(summary.currentBalance.rawValue());
    case Qt::ForegroundRole:
        // Tested before the closed state, so a closed account with a negative balance has a red
        // balance and a greyed name.
        if (column == Column::balance && summary.currentBalance.isNegative()) return QBrush(Qt::red);
        if (summary.account.isClosed) return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
        return {};
    case Qt::ToolTipRole:
        // The whole name, which the list shortens where the sidebar is narrower than it.
        if (column == Column::name)
            return summary.account.isClosed ? summary.account.name + QStringLiteral(" (Closed)") : summary.account.name;
        return {};
    case Qt::DisplayRole:
        switch (column) {
        case Column::name: return summary.account.name;
        // An id without an entry yields 0, which badgeText() turns into no badge.
        case Column::badge: return badgeText(m_pendingCounts.value(summary.id()));
        case Column::balance: return summary.currentBalance.formatted(summary.account.currencyCode);
        case Column::ColumnCount: break;
        }
        return {};
    default: return {};
    }
}

// A count of 3 gives "3"; zero and negative counts give an invalid value, so the cell stays blank.
QVariant SidebarModel::badgeText(qint64 count) {
    if (count < 1) return {};
    return QString::number(count);
}

// Sums in 64 bits, since several int counts together may exceed an int, and takes negative counts
// as zero: 2, -1 and 3 give 5. Counts of accounts that have no row are included.
qint64 SidebarModel::pendingTotal() const {
    qint64 total = 0;
    for (int count : m_pendingCounts)
        total += std::max(count, 0);
    return total;
}

} // namespace quillfen
