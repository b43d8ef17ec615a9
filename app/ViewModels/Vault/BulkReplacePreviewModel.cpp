/*
 * Presents a list of transactions as a flat, read-only table with one row per transaction. The
 * list is replaced as a whole, and views then read it back cell by cell through data(), which
 * answers with formatted text for display or plain values under RawValueRole. Row order is the
 * order of the list handed in; nothing is sorted here.
 */
#include "ViewModels/Vault/BulkReplacePreviewModel.h"

namespace quillfen {

BulkReplacePreviewModel::BulkReplacePreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

// The list must change between the begin and end calls, so that views drop their old indexes and
// never ask for a row that is gone. A reset also loses selection and current item in attached
// views.
void BulkReplacePreviewModel::setTransactions(std::vector<ledra::Transaction> transactions) {
    beginResetModel();
    m_transactions = std::move(transactions);
    endResetModel();
}

// A valid parent is a cell, and cells of a table have no children; returning the full count there
// would make it look like a tree.
int BulkReplacePreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_transactions.size());
}

int BulkReplacePreviewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant BulkReplacePreviewModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid indexes, rows or columns out of range and indexes with a parent, which is
    // what makes the unchecked vector access below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ledra::Transaction& transaction = m_transactions[static_cast<size_t>(index.row())];
    const auto column = static_cast<Column>(index.column());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (column) {
        case DateColumn:
            return transaction.date.formattedShort();
        case PayeeColumn:
            return transaction.payeeName;
        case MemoColumn:
            // The dash belongs to the memo: "rent" shows as "— rent", while a missing or empty
            // memo shows nothing at all.
            return transaction.memo && !transaction.memo->isEmpty() ? QStringLiteral("\u2014 ") + *transaction.memo
                                                                    : QString();
        case AmountColumn:
            return transaction.amount.formatted(QStringLiteral("USD"), true, false);
        // Not a real column; it is listed so that the switch names each enumerator.
        case ColumnCount:
            break;
        }
        return {};
    }
    if (role == RawValueRole) {
        switch (column) {
        case DateColumn:
            return transaction.date.isoString();
        case PayeeColumn:
            return transaction.payeeName;
        case MemoColumn:
            return transaction.memo.value_or(QString());
        case AmountColumn:
            // Stays a number rather than text, so amounts can be compared by value.
            return QVariant::fromValue(transaction.amount.rawValue());
        case ColumnCount:
            break;
        }
        return {};
    }
    if (role == Qt::TextAlignmentRole && column == AmountColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Vertical headers get no text, which replaces the row numbers the Qt base class would supply.
QVariant BulkReplacePreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DateColumn:
        return QStringLiteral("Date");
    case PayeeColumn:
        return QStringLiteral("Payee");
    case MemoColumn:
        return QStringLiteral("Memo");
    case AmountColumn:
        return QStringLiteral("Amount");
    default:
        return {};
    }
}

} // namespace quillfen
