/*
 * Presents the reconciliation candidates as a Qt table. The rows are a copy taken from the view
 * model, while the ticks are read live from its selected ids each time a view asks. The view
 * model's stepChanged and selectionChanged both lead to refresh(), which decides between
 * repainting the ticks and resetting the model. Views may therefore rely on m_rows changing only
 * inside a reset.
 */
#include "ViewModels/Ledger/ReconciliationCandidatesModel.h"

#include "ViewModels/Ledger/ReconciliationViewModel.h"

#include <QBrush>
#include <QColor>

namespace quillfen {

namespace {

using Column = ReconciliationCandidatesModel::Column;

const QColor kGreen(0x2E, 0x8B, 0x3E);
const QColor kSecondary(0x80, 0x80, 0x80);

} // namespace

ReconciliationCandidatesModel::ReconciliationCandidatesModel(ReconciliationViewModel& viewModel, QObject* parent)
    : QAbstractTableModel(parent), m_viewModel(viewModel), m_rows(viewModel.displayedCandidates()) {
    // When a session starts, the view model emits both signals in turn: the first brings in the
    // new rows, and the second then finds them equal and only repaints the ticks.
    connect(&m_viewModel, &ReconciliationViewModel::stepChanged, this, &ReconciliationCandidatesModel::refresh);
    connect(&m_viewModel, &ReconciliationViewModel::selectionChanged, this, &ReconciliationCandidatesModel::refresh);
}

void ReconciliationCandidatesModel::refresh() {
    std::vector<ledra::ReconciliationCandidate> rows = m_viewModel.displayedCandidates();
    // Equal rows mean that at most the ticks differ, and these are not part of m_rows. Avoiding a
    // reset here lets views keep their scroll position and selection. With the filter on, ticking
    // a row removes it from the list, so the rows differ and the model is reset.
    if (rows == m_rows) {
        // An empty table has no last row: rowCount() - 1 would be -1 and give an invalid index.
        if (!m_rows.empty())
            Q_EMIT dataChanged(index(0, static_cast<int>(Column::cleared)),
                               index(rowCount() - 1, static_cast<int>(Column::cleared)), {Qt::CheckStateRole});
        return;
    }
    // m_rows must be replaced between the two calls, since Qt requires views to be told before and
    // after the data behind their indexes changes.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ReconciliationCandidatesModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children, so Qt expects 0 here.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ReconciliationCandidatesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Column::ColumnCount);
}

QVariant ReconciliationCandidatesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) return {};
    const ledra::ReconciliationCandidate& candidate = m_rows[static_cast<size_t>(index.row())];
    const ledra::Transaction& transaction = candidate.transaction;
    const auto column = static_cast<Column>(index.column());
    const QString& currency = m_viewModel.accountSummary().account.currencyCode;
    switch (role) {
    // This role and the raw amount ignore the column, so a caller can ask any cell of a row for
    // them.
    case TransactionIdRole: return transaction.id;
    case RawAmountRole: return QVariant::fromValue<qlonglong>(transaction.amount.rawValue());
    case Qt::CheckStateRole:
        // The other columns return an empty value rather than Unchecked, since views draw a check
        // box for any valid check state.
        if (column != Column::cleared) return {};
        return m_viewModel.selectedIds().count(transaction.id) > 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::DisplayRole:
        switch (column) {
        case Column::cleared: return {};
        case Column::date: return transaction.date.formattedShort();
        case Column::number: return transaction.number.value_or(QString());
        case Column::payee:
            return transaction.payeeName.isEmpty() ? QStringLiteral("Untitled") : transaction.payeeName;
        case Column::category: return candidate.categoryLabel;
        case Column::amount: return transaction.amount.formatted(currency, true);
        case Column::ColumnCount: break;
        }
        return {};
    case Qt::ToolTipRole:
        // The names give way to the figures; their whole texts stay at hand.
        if (column == Column::payee || column == Column::category) return data(index, Qt::DisplayRole);
        return {};
    case Qt::ForegroundRole:
        if (column == Column::number || column == Column::category) return QBrush(kSecondary);
        // Only amounts above zero are green; zero and negative ones keep the view's default
        // colour.
        if (column == Column::amount && transaction.amount.isPositive()) return QBrush(kGreen);
        return {};
    case Qt::TextAlignmentRole:
        if (column == Column::amount) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

std::vector<int> ReconciliationCandidatesModel::widestRows(int column) const {
    // Digits are of one width, so of the figures of a column the one with the most characters is
    // the widest (for the amounts, one of each sign, whose "+" and "-" differ); for the names, which
    // give way in any case, the longest is near enough. Found from the lines' own values: no text
    // is made but those of the few rows measured.
    const auto count = static_cast<int>(m_rows.size());
    if (count == 0) return {};
    // Takes a function that gives a row's length and returns the first row with the greatest one,
    // since the strict comparison keeps the earlier row on a tie. Starting at row 0 relies on the
    // empty case having returned above.
    const auto longest = [&](auto length) {
        int best = 0;
        for (int row = 1; row < count; ++row)
            if (length(m_rows[static_cast<size_t>(row)]) > length(m_rows[static_cast<size_t>(best)])) best = row;
        return std::vector<int>{best};
    };
    using Candidate = ledra::ReconciliationCandidate;
    switch (static_cast<Column>(column)) {
    case Column::date:
        return longest([](const Candidate& c) {
            const ledra::LocalDate& date = c.transaction.date;
            // Counts only the digits that can vary: 3/4/2025 scores 0 and 12/25/2025 scores 2, so
            // the second is measured.
            return (date.month >= 10 ? 1 : 0) + (date.day >= 10 ? 1 : 0) + (date.year >= 10'000 ? 1 : 0);
        });
    case Column::number:
        return longest([](const Candidate& c) { return c.transaction.number.value_or(QString()).size(); });
    case Column::payee:
        return longest([](const Candidate& c) { return c.transaction.payeeName.size(); });
    case Column::category:
        return longest([](const Candidate& c) { return c.categoryLabel.size(); });
    case Column::amount: {
        // The most digits of each sign: the highest and the lowest amount.
        int highest = 0;
        // Both searches start at row 0, so with a single row, or with equal amounts, the same row
        // is returned twice. With +5.00, -120.00 and +80.00 the result is rows 2 and 1.
        int lowest = 0;
        for (int row = 1; row < count; ++row) {
            const ledra::MoneyAmount amount = m_rows[static_cast<size_t>(row)].transaction.amount;
            if (amount > m_rows[static_cast<size_t>(highest)].transaction.amount) highest = row;
            if (amount < m_rows[static_cast<size_t>(lowest)].transaction.amount) lowest = row;
        }
        return {highest, lowest};
    }
    // The tick column has no text to measure, so it yields no rows and the caller has to size it
    // some other way.
    case Column::cleared:
    case Column::ColumnCount: break;
    }
    return {};
}

QVariant ReconciliationCandidatesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (static_cast<Column>(section)) {
    case Column::cleared: return QString();
    case Column::date: return QStringLiteral("Date");
    case Column::number: return QStringLiteral("Number");
    case Column::payee: return QStringLiteral("Payee");
    case Column::category: return QStringLiteral("Category");
    case Column::amount: return QStringLiteral("Amount");
    case Column::ColumnCount: break;
    }
    return {};
}

} // namespace quillfen
