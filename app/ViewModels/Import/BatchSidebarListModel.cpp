/*
 * Presents the workbench's displayed batch entries as a flat, checkable Qt list. Workbench signals
 * lead to refresh, which builds a full new set of rows and brings m_rows in line with it; data
 * reads nothing but m_rows. A click on a check box goes the other way, to the workbench, and shows
 * up here through the next refresh.
 */
#include "ViewModels/Import/BatchSidebarListModel.h"

#include "ViewModels/Common/RowsById.h"

#include <algorithm>

namespace quillfen {

BatchSidebarListModel::BatchSidebarListModel(PDFStatementWorkbenchModel& workbench, QObject* parent)
    : QAbstractListModel(parent), m_workbench(workbench) {
    using Model = PDFStatementWorkbenchModel;
    // Every change that can move a count, a status, the filter or the highlight ends here; the
    // refresh compares what it would show with what it shows, so extra signals cost nothing.
    for (auto signal : {&Model::entriesChanged, &Model::batchViewChanged, &Model::selectedEntryIdChanged,
                        &Model::showFlaggedOnlyChanged, &Model::accountStyleChanged})
        connect(&m_workbench, signal, this, &BatchSidebarListModel::refresh);
    // These are connected one by one because the braced list above needs a single member pointer
    // type. Signal arguments are dropped, as refresh takes none.
    connect(&m_workbench, &Model::entryChanged, this, &BatchSidebarListModel::refresh);
    connect(&m_workbench, &Model::rowsReset, this, &BatchSidebarListModel::refresh);
    connect(&m_workbench, &Model::rowChanged, this, &BatchSidebarListModel::refresh);
    // The signals report later changes only, so the first fill is made here.
    refresh();
}

// A list has no children: any valid parent gets 0.
int BatchSidebarListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant BatchSidebarListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid, foreign and out-of-range indexes before the row number is used to reach
    // into m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.fileName;
    case Qt::ToolTipRole:
        // Tool tips take text that looks like markup as rich text; a file name is shown as it is.
        return QStringLiteral("<p style='white-space:pre'>") + row.fileName.toHtmlEscaped() + QStringLiteral("</p>");
    case Qt::CheckStateRole:
        return row.isIncluded ? Qt::Checked : Qt::Unchecked;
    case EntryIdRole:
        return row.id;
    case RowCountTextRole:
        return row.rowCountText;
    case StatusKindRole:
        return static_cast<int>(row.status.kind);
    case StatusTextRole:
        return row.status.text;
    case IsActiveRole:
        return row.isActive;
    case IsIncludedRole:
        return row.isIncluded;
    default:
        return {};
    }
}

bool BatchSidebarListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Copied: the workbench's answer refreshes m_rows while we are still here.
    const QString entryId = m_rows[static_cast<size_t>(index.row())].id;
    // Only Qt::Checked includes the entry; a partial check counts as unchecked. m_rows is not
    // written here, so the list keeps showing what the workbench holds.
    m_workbench.setEntryIncluded(entryId, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags BatchSidebarListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

// Gives -1 for an id that is not displayed.
int BatchSidebarListModel::rowOf(const QString& entryId) const {
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return row.id == entryId; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

void BatchSidebarListModel::refresh() {
    std::vector<Row> rows;
    const std::vector<BatchStatementEntry> displayed = m_workbench.displayedBatchEntries();
    rows.reserve(displayed.size());
    for (const BatchStatementEntry& entry : displayed) {
        rows.push_back(Row{entry.id, entry.fileName, entry.isIncluded, m_workbench.isActiveEntry(entry.id),
                           PDFStatementWorkbenchModel::rowCountText(entry.includedRowCount()),
                           m_workbench.sidebarStatus(entry)});
    }
    // The helper gets two ways to publish a difference: replace everything, or report one row.
    updateRowsById(
        m_rows, std::move(rows),
        [this](std::vector<Row> next) {
            // The assignment has to sit between the two reset calls, so that views drop their old
            // indexes before the rows change.
            beginResetModel();
            m_rows = std::move(next);
            endResetModel();
        },
        [this](int row) {
            const QModelIndex changed = index(row);
            // No roles are listed, which tells views that any of them may have changed.
            Q_EMIT dataChanged(changed, changed);
        });
}

} // namespace quillfen
