/*
 * Shows one statement's rows as an editable table while the workbench keeps the real data. Reads
 * are answered from m_rows, a copy of the chosen entry's rows. Edits and button clicks go to the
 * workbench by entry id and row id, and m_rows is not touched by them directly. The workbench's
 * signals lead back into refresh(), which takes a new copy and reports the difference to the view.
 * While no entry is chosen the table is empty and edits and clicks are ignored.
 */
#include "ViewModels/Import/StatementRowsTableModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "ViewModels/Common/RowsById.h"
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"

#include <QColor>

#include <algorithm>

namespace quillfen {

namespace {

using Column = StatementRowsTableModel::Column;

const QColor kPositiveColor(0x2e, 0x9d, 0x4f);

// Column numbers are the enumerators' positions, 0 for include up to 6 for remove, so reordering
// the enum reorders the table on screen.
Column columnOf(const QModelIndex& index) { return static_cast<Column>(index.column()); }

} // namespace

// The workbench is held by reference and must outlive the use of this model. Each connection ends
// in refresh().
StatementRowsTableModel::StatementRowsTableModel(PDFStatementWorkbenchModel& workbench, QObject* parent)
    : QAbstractTableModel(parent), m_workbench(workbench) {
    using Model = PDFStatementWorkbenchModel;
    // Not filtered by id: the chosen entry may itself have gone from the list, and refresh() then
    // empties the table.
    connect(&m_workbench, &Model::entriesChanged, this, &StatementRowsTableModel::refresh);
    connect(&m_workbench, &Model::entryChanged, this, &StatementRowsTableModel::entryRowsChanged);
    connect(&m_workbench, &Model::rowsReset, this, &StatementRowsTableModel::entryRowsChanged);
    // The row id is dropped because refresh() rereads the whole entry anyway.
    connect(&m_workbench, &Model::rowChanged, this,
            [this](const QString& entryId, const QString&) { entryRowsChanged(entryId); });
}

void StatementRowsTableModel::setEntryId(std::optional<QString> entryId) {
    // The same id still refreshes, so a caller can use this to pick up the entry's current rows.
    if (entryId == m_entryId) {
        refresh();
        return;
    }
    // The reset empties the table first, so the rows of two different statements are never
    // compared with each other. The new id has to be in place before refresh(), which looks the
    // entry up by it.
    beginResetModel();
    m_entryId = std::move(entryId);
    m_rows.clear();
    endResetModel();
    refresh();
}

// The pointer leads into m_rows and is good only until the next refresh. With 3 rows, 0 to 2
// answer a row; -1 and 3 answer null.
const ledra::ExtractedStatementRow* StatementRowsTableModel::rowAt(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<size_t>(row)];
}

int StatementRowsTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell of this flat table, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StatementRowsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Column::ColumnCount);
}

QVariant StatementRowsTableModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes of another model and those out of range, which is what makes the unchecked
    // access to m_rows below correct.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ledra::ExtractedStatementRow& row = m_rows[static_cast<size_t>(index.row())];
    // The custom roles answer the same for every column of a row, so they are settled before the
    // column is looked at.
    switch (role) {
    case RowIdRole:
        return row.id;
    case MemoRole:
        return row.memo.value_or(QString());
    case IsIncludedRole:
        return row.isIncluded;
    case IsPositiveRole:
        return row.amount.isPositive();
    default:
        break;
    }
    const Column column = columnOf(index);
    if (role == Qt::CheckStateRole && column == Column::include)
        return row.isIncluded ? Qt::Checked : Qt::Unchecked;
    // Zero and negative amounts fall through to an empty answer, which leaves the view its default
    // text colour.
    if (role == Qt::ForegroundRole && column == Column::amount && row.amount.isPositive())
        return kPositiveColor;
    if (role == Qt::TextAlignmentRole) {
        if (column == Column::amount)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (column == Column::flip || column == Column::remove)
            return Qt::AlignCenter;
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role == Qt::ToolTipRole) {
        switch (column) {
        case Column::page:
            return PDFStatementWorkbenchModel::pageButtonHelp(row);
        case Column::flip:
            return QStringLiteral("Flip sign (+/-)");
        case Column::remove:
            return QStringLiteral("Remove row");
        case Column::payee:
            // The memo goes on a second line of the tooltip; a missing or empty memo adds no blank
            // line.
            return row.memo && !row.memo->isEmpty() ? row.payee + QLatin1Char('\n') + *row.memo : row.payee;
        default:
            return {};
        }
    }
    // Display and edit share one text, so an editor opens with exactly what the cell shows.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (column) {
    case Column::page:
        return PDFStatementWorkbenchModel::pageButtonText(row);
    case Column::date:
        return row.date.formattedShort();
    case Column::payee:
        return row.payee;
    case Column::amount:
        return fieldText(row.amount);
    default:
        return {};
    }
}

// Hands the new value to the workbench and answers whether it was taken. The cell changes when the
// workbench's signal brings the stored row back through refresh().
bool StatementRowsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!m_entryId || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Copied: the workbench's answer refreshes m_rows while we are still here.
    const QString entryId = *m_entryId;
    const QString rowId = m_rows[static_cast<size_t>(index.row())].id;
    const Column column = columnOf(index);
    if (role == Qt::CheckStateRole && column == Column::include) {
        // Only a full check includes the row; a partially checked value counts as unchecked.
        m_workbench.setRowIncluded(entryId, rowId, value.toInt() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    bool stored = false;
    switch (column) {
    case Column::date:
        stored = m_workbench.commitRowDateText(entryId, rowId, value.toString());
        break;
    case Column::payee:
        // Any text is accepted as a payee, so unlike date and amount there is no result to test.
        m_workbench.setRowPayee(entryId, rowId, value.toString());
        stored = true;
        break;
    case Column::amount:
        stored = m_workbench.setRowAmountText(entryId, rowId, value.toString());
        break;
    default:
        return false;
    }
    // A text that did not read leaves the row as it was; the cell shows the stored value again.
    if (!stored)
        Q_EMIT dataChanged(index, index);
    return stored;
}

// The page, flip and remove cells are enabled but neither selectable nor editable; activate() is
// what handles them.
Qt::ItemFlags StatementRowsTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    switch (columnOf(index)) {
    case Column::include:
        flags |= Qt::ItemIsUserCheckable;
        break;
    case Column::date:
    case Column::payee:
    case Column::amount:
        flags |= Qt::ItemIsEditable | Qt::ItemIsSelectable;
        break;
    default:
        break;
    }
    return flags;
}

// Row headers stay empty instead of showing the base class's row numbers. The amount title is
// right-aligned to sit above its figures.
QVariant StatementRowsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    const auto column = static_cast<Column>(section);
    if (role == Qt::TextAlignmentRole)
        return column == Column::amount ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                        : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case Column::page:
        return QStringLiteral("Pg");
    case Column::date:
        return QStringLiteral("Date");
    case Column::payee:
        return QStringLiteral("Payee / Description");
    case Column::amount:
        return QStringLiteral("Amount");
    default:
        // The include, flip and remove columns have no title.
        return QString();
    }
}

void StatementRowsTableModel::activate(const QModelIndex& index) {
    if (!m_entryId || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return;
    // Both ids are copied before the call, because a signal from the workbench can replace m_rows
    // while the call is still running.
    const QString entryId = *m_entryId;
    const QString rowId = m_rows[static_cast<size_t>(index.row())].id;
    switch (columnOf(index)) {
    case Column::page:
        m_workbench.jumpToRowPage(entryId, rowId);
        break;
    case Column::flip:
        m_workbench.flipRowSign(entryId, rowId);
        break;
    case Column::remove:
        m_workbench.removeRow(entryId, rowId);
        break;
    default:
        break;
    }
}

void StatementRowsTableModel::entryRowsChanged(const QString& entryId) {
    // An empty m_entryId equals no id, so nothing is refreshed while no statement is chosen.
    if (m_entryId == entryId)
        refresh();
}

void StatementRowsTableModel::refresh() {
    // No chosen id and an id the workbench has no entry for both give null, and so an empty list
    // of rows.
    const BatchStatementEntry* entry = m_entryId ? m_workbench.entry(*m_entryId) : nullptr;
    std::vector<ledra::ExtractedStatementRow> rows =
        entry ? entry->extracted.rows : std::vector<ledra::ExtractedStatementRow>{};
    // The helper gets the old and new rows and two ways to report: one replaces the whole list,
    // the other announces a single changed row.
    updateRowsById(
        m_rows, std::move(rows),
        [this](std::vector<ledra::ExtractedStatementRow> next) {
            // m_rows may change only between these two calls, or the view would keep indexes into
            // rows that are gone.
            beginResetModel();
            m_rows = std::move(next);
            endResetModel();
        },
        [this](int row) { Q_EMIT dataChanged(index(row, 0), index(row, static_cast<int>(Column::ColumnCount) - 1)); });
}

} // namespace quillfen
