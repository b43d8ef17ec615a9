/*
 * Turns the rows a RegisterViewModel holds into table cells, and keeps just the currency code, the
 * attachment ids and the badge note as its own state. A changed delivery there emits
 * entriesChanged, which resets this model; the view then calls data(), which fetches its row
 * through entryAt(), and that call may read a screenful from the vault. Roles describing the row
 * as a whole are answered first, then those that depend on the column. Header alignment and the
 * widest-figure texts repeat the choices made for the cells, so a change to one belongs in the
 * other.
 */
#include "ViewModels/Ledger/RegisterTableModel.h"

#include "ViewModels/Ledger/RegisterViewModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace quillfen {

using ledra::TransactionStatus;

// The view model is held by reference and must outlive this model. Its deliveries reach the table
// through this one connection.
RegisterTableModel::RegisterTableModel(RegisterViewModel& viewModel, QString currencyCode, QObject* parent)
    : QAbstractTableModel(parent), m_viewModel(viewModel), m_currencyCode(std::move(currencyCode)) {
    connect(&m_viewModel, &RegisterViewModel::entriesChanged, this, &RegisterTableModel::reload);
}

void RegisterTableModel::setCurrencyCode(const QString& currencyCode) {
    if (currencyCode == m_currencyCode) return;
    m_currencyCode = currencyCode;
    // An empty table has no last row to form an index from, hence the check. No roles are named,
    // which tells views that every role may have changed.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void RegisterTableModel::setAttachedTransactionIds(const QSet<QString>& ids) {
    if (ids == m_attachedTransactionIds) return;
    m_attachedTransactionIds = ids;
    // Naming the role spares views from refreshing text, colours and fonts when just the paperclip
    // can have changed.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {HasAttachmentRole});
}

void RegisterTableModel::reload() {
    // Every delivery is a new window on the register; a reset is cheaper than diffing 50,000 rows,
    // and only the rows in view are read again.
    beginResetModel();
    // Nothing needs to happen between the two calls: the view model has already replaced its
    // window and dropped its old pages when it emits entriesChanged.
    endResetModel();
}

// The pointer belongs to the view model's page cache, so use it at once or copy the row; a later
// read or delivery can drop the page.
const ledra::RegisterEntry* RegisterTableModel::entryAt(int row) const { return m_viewModel.entryAt(row); }

int RegisterTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_viewModel.rowCount();
}

int RegisterTableModel::columnCount(const QModelIndex& parent) const {
    // ColumnCount stands last in the enum, so its value is the number of real columns: date is 0,
    // balance is 7, ColumnCount is 8. A new column must go before it.
    return parent.isValid() ? 0 : static_cast<int>(Column::ColumnCount);
}

QString RegisterTableModel::statusLetter(TransactionStatus status) {
    switch (status) {
    case TransactionStatus::unreconciled: return QString();
    case TransactionStatus::cleared: return QStringLiteral("C");
    case TransactionStatus::reconciled: return QStringLiteral("R");
    case TransactionStatus::voided: return QStringLiteral("V");
    }
    return QString();
}

bool RegisterTableModel::isReimbursable(const ledra::RegisterEntry& entry) {
    // The transaction's own flag settles it without walking the splits; with no splits and no flag
    // the answer is false.
    if (entry.transaction.isReimbursable) return true;
    return std::any_of(entry.splits.begin(), entry.splits.end(),
                       [](const ledra::TransactionSplit& split) { return split.isReimbursable; });
}

QVariant RegisterTableModel::data(const QModelIndex& index, int role) const {
    const ledra::RegisterEntry* row = entryAt(index.row());
    // A row out of range, or one whose screenful could not be read, gives blank cells rather than
    // an error; the view model reports the failed read itself.
    if (!row || index.column() < 0 || index.column() >= columnCount()) return {};
    const ledra::Transaction& t = row->transaction;
    const auto column = static_cast<Column>(index.column());
    const bool isVoid = t.status == TransactionStatus::voided;

    // These roles ignore the column, so a delegate may ask any cell of the row. Other roles fall
    // through to the column-dependent part below.
    switch (role) {
    case IdRole: return t.id;
    case PayeeRole: return t.payeeName.isEmpty() ? QStringLiteral("Untitled") : t.payeeName;
    case MemoRole: return t.memo.value_or(QString());
    case HasAttachmentRole: return m_attachedTransactionIds.contains(t.id);
    case ReimbursableRole:
        if (!isReimbursable(*row)) return {};
        // The wording follows whether the line is split, not where the flag was found.
        return t.isSplit ? QStringLiteral("Contains reimbursable work split items")
                         : QStringLiteral("Marked as reimbursable work expense");
    case IsVoidRole: return isVoid;
    case KindMarkerRole:
        // A transfer wins over a split: a line that is both gets the transfer marker.
        return static_cast<int>(t.kind == ledra::TransactionKind::transfer ? KindMarker::transfer
                                : t.isSplit                                ? KindMarker::split
                                                                           : KindMarker::none);
    case ClassificationRole:
        // An invalid variant means no label at all, which callers can tell apart from an empty
        // string.
        if (!row->classificationLabel) return {};
        return *row->classificationLabel;
    case StatusRole: return static_cast<int>(t.status);
    default: break;
    }
    if (role == Qt::TextAlignmentRole) {
        switch (column) {
        case Column::cleared: return QVariant::fromValue(Qt::AlignCenter);
        case Column::payment:
        case Column::deposit:
        case Column::balance: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role == Qt::ForegroundRole) {
        const QBrush secondary(QColor(Qt::gray));
        switch (column) {
        case Column::ref: return secondary;
        // A deposit is green unless void. A payment has no colour of its own and takes the default
        // branch, grey when void.
        case Column::deposit: return isVoid ? secondary : QBrush(QColor(0x2e, 0x7d, 0x32));
        case Column::balance:
            // The balance is the account's, not the line's: a void line does not grey it.
            return row->runningBalance.isNegative() ? QVariant(QBrush(QColor(Qt::red))) : QVariant();
        default: return isVoid ? QVariant(secondary) : QVariant();
        }
    }
    if (role == Qt::FontRole && isVoid &&
        (column == Column::payeeMemo || column == Column::payment || column == Column::deposit)) {
        QFont font;
        font.setStrikeOut(true);
        return font;
    }
    // The reimbursable badge may show only its briefcase: what it means is read out with the payee.
    if (role == Qt::AccessibleDescriptionRole && column == Column::payeeMemo)
        return data(index, ReimbursableRole);
    if (role == Qt::ToolTipRole && column == Column::cleared)
        return m_statusBadgeNote ? ledra::displayName(t.status) + QLatin1Char('\n') + *m_statusBadgeNote
                                 : ledra::displayName(t.status);
    // Payment and deposit both return the signed amount, whichever of them shows it: a raw amount
    // of -1250 is -1250 in both, though the deposit cell is blank. The payee stays empty here
    // instead of becoming "Untitled".
    if (role == RawValueRole) {
        switch (column) {
        case Column::date: return t.date.isoString();
        case Column::ref: return t.number.value_or(QString());
        case Column::payeeMemo: return t.payeeName;
        case Column::category: return row->categoryLabel;
        case Column::cleared: return static_cast<int>(t.status);
        case Column::payment:
        case Column::deposit: return static_cast<qlonglong>(t.amount.rawValue());
        case Column::balance: return static_cast<qlonglong>(row->runningBalance.rawValue());
        case Column::ColumnCount: break;
        }
        return {};
    }
    if (role != Qt::DisplayRole) return {};
    switch (column) {
    case Column::date: return t.date.formattedShort();
    case Column::ref: return t.number.value_or(QString());
    case Column::payeeMemo: {
        // The parts are joined in a fixed order: an empty payee on a void line with the memo
        // "Rent" reads "Untitled  VOID — Rent".
        QString text = t.payeeName.isEmpty() ? QStringLiteral("Untitled") : t.payeeName;
        if (isVoid) text += QStringLiteral("  VOID");
        if (t.memo && !t.memo->isEmpty()) text += QStringLiteral(" \u2014 ") + *t.memo;
        return text;
    }
    case Column::category: return row->categoryLabel;
    case Column::cleared: return statusLetter(t.status);
    // The sign picks the column, and a payment drops its minus. An amount of zero leaves both
    // payment and deposit blank.
    case Column::payment: return t.amount.isNegative() ? t.amount.magnitude().formatted(m_currencyCode) : QString();
    case Column::deposit: return t.amount.isPositive() ? t.amount.formatted(m_currencyCode) : QString();
    case Column::balance: return row->runningBalance.formatted(m_currencyCode);
    case Column::ColumnCount: break;
    }
    return {};
}

QStringList RegisterTableModel::widestFigureTexts(Column column, const ledra::RegisterFigureRange& range) const {
    switch (column) {
    case Column::payment:
        // The largest payment is the most negative amount. For amounts from -900 to 250 the
        // payment text comes from 900 and the deposit text from 250.
        return range.lowestAmount.isNegative() ? QStringList{range.lowestAmount.magnitude().formatted(m_currencyCode)}
                                               : QStringList{};
    case Column::deposit:
        return range.highestAmount.isPositive() ? QStringList{range.highestAmount.formatted(m_currencyCode)}
                                                : QStringList{};
    case Column::balance:
        // Both ends are needed, as either may be longer: with balances from -1200 to 300 it is the
        // lowest, with its sign, that takes the most room.
        return {range.lowestBalance.formatted(m_currencyCode), range.highestBalance.formatted(m_currencyCode)};
    default:
        return {};
    }
}

QVariant RegisterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Rows have no header texts.
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) {
        // Each title sits where its cells do.
        switch (static_cast<Column>(section)) {
        case Column::cleared: return QVariant::fromValue(Qt::AlignCenter);
        case Column::payment:
        case Column::deposit:
        case Column::balance: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole) return {};
    switch (static_cast<Column>(section)) {
    case Column::date: return QStringLiteral("Date");
    case Column::ref: return QStringLiteral("Ref");
    case Column::payeeMemo: return QStringLiteral("Payee & Memo");
    case Column::category: return QStringLiteral("Category / Transfer");
    case Column::cleared: return QStringLiteral("Clr");
    case Column::payment: return QStringLiteral("Payment");
    case Column::deposit: return QStringLiteral("Deposit");
    case Column::balance: return QStringLiteral("Balance");
    case Column::ColumnCount: break;
    }
    return {};
}

} // namespace quillfen
