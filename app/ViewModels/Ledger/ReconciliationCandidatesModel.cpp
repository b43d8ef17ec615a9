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
    connect(&m_viewModel, &ReconciliationViewModel::stepChanged, this, &ReconciliationCandidatesModel::refresh);
    connect(&m_viewModel, &ReconciliationViewModel::selectionChanged, this, &ReconciliationCandidatesModel::refresh);
}

void ReconciliationCandidatesModel::refresh() {
    std::vector<ledra::ReconciliationCandidate> rows = m_viewModel.displayedCandidates();
    if (rows == m_rows) {
        if (!m_rows.empty())
            Q_EMIT dataChanged(index(0, static_cast<int>(Column::cleared)),
                               index(rowCount() - 1, static_cast<int>(Column::cleared)), {Qt::CheckStateRole});
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ReconciliationCandidatesModel::rowCount(const QModelIndex& parent) const {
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
    case TransactionIdRole: return transaction.id;
    case RawAmountRole: return QVariant::fromValue<qlonglong>(transaction.amount.rawValue());
    case Qt::CheckStateRole:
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
    case Qt::ForegroundRole:
        if (column == Column::number || column == Column::category) return QBrush(kSecondary);
        if (column == Column::amount && transaction.amount.isPositive()) return QBrush(kGreen);
        return {};
    case Qt::TextAlignmentRole:
        if (column == Column::amount) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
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
