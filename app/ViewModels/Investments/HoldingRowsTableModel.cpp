/*
 * Holds the import rows in a vector and shows them to Qt views cell by cell. Reads go through data
 * and edits through setData, and both find a text column's string with the same helper, so a cell
 * shows the very field it edits. Changes to whole rows are wrapped in Qt's begin and end calls to
 * keep attached views in step. Each change ends by emitting rowsEdited, after the vector is up to
 * date, so that a listener calling rows() reads the finished state.
 */
#include "ViewModels/Investments/HoldingRowsTableModel.h"

#include <algorithm>

namespace quillfen {

namespace {

using Column = HoldingRowsTableModel::Column;

Column columnOf(const QModelIndex& index) { return static_cast<Column>(index.column()); }

// Gives the string behind a text column, or null for the include, type and remove columns, which
// have none. Callers test for null, so a new column without a case here reads as empty and refuses
// edits.
QString* textField(EditableHoldingRow& row, Column column) {
    switch (column) {
    case Column::ticker:
        return &row.symbol;
    case Column::name:
        return &row.name;
    case Column::date:
        return &row.dateText;
    case Column::shares:
        return &row.sharesText;
    case Column::price:
        return &row.priceText;
    case Column::totalCost:
        return &row.costBasisText;
    default:
        return nullptr;
    }
}

const QString* textField(const EditableHoldingRow& row, Column column) {
    // The cast only reuses the column mapping above; the pointer goes back as const, so nothing is
    // written through it.
    return textField(const_cast<EditableHoldingRow&>(row), column);
}

// The position in allSecurityTypes() is the value the type column edits by, and setData looks it
// up in the same list. A type that is not listed gives the list's size, which setData refuses.
int typeIndex(ledra::SecurityType type) {
    const auto types = ledra::allSecurityTypes();
    return static_cast<int>(std::find(types.begin(), types.end(), type) - types.begin());
}

} // namespace

HoldingRowsTableModel::HoldingRowsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void HoldingRowsTableModel::setRows(std::vector<EditableHoldingRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT rowsEdited();
}

void HoldingRowsTableModel::append(EditableHoldingRow row) {
    // The new row lands at the old size: with 3 rows, both the first and the last inserted index
    // are 3. Qt has to be told before the vector grows.
    const int at = static_cast<int>(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
    Q_EMIT rowsEdited();
}

void HoldingRowsTableModel::removeRowsWithId(const QString& id) {
    // Walks from the last row to the first, so that an erase shifts only rows already checked and
    // each index announced to Qt still fits the vector.
    for (int at = static_cast<int>(m_rows.size()) - 1; at >= 0; --at) {
        if (m_rows[static_cast<size_t>(at)].id != id)
            continue;
        beginRemoveRows({}, at, at);
        m_rows.erase(m_rows.begin() + at);
        endRemoveRows();
    }
    Q_EMIT rowsEdited();
}

void HoldingRowsTableModel::setDateOfEveryRow(const QString& dateText) {
    for (auto& row : m_rows)
        row.dateText = dateText;
    // With no rows the last row would be -1 and the range invalid. Otherwise one signal covers the
    // date column from top to bottom.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, static_cast<int>(Column::date)),
                           index(static_cast<int>(m_rows.size()) - 1, static_cast<int>(Column::date)));
    Q_EMIT rowsEdited();
}

int HoldingRowsTableModel::rowCount(const QModelIndex& parent) const {
    // Qt asks with a valid parent for the children of a cell; a table has none, so the answer is
    // 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int HoldingRowsTableModel::columnCount(const QModelIndex& parent) const {
    // ColumnCount stands last in the enum, so its value is the number of columns before it, 9. A
    // new column has to go in front of it.
    return parent.isValid() ? 0 : static_cast<int>(Column::ColumnCount);
}

QVariant HoldingRowsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const EditableHoldingRow& row = m_rows[static_cast<size_t>(index.row())];
    const Column column = columnOf(index);
    // Answered ahead of the column branches, so a row's id can be had from whichever of its cells
    // a view holds.
    if (role == RowIdRole)
        return row.id;
    // Only the check state is given; a display value here would put text beside the box.
    if (column == Column::include)
        return role == Qt::CheckStateRole ? QVariant(row.include ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (column == Column::type) {
        if (role == Qt::DisplayRole)
            return ledra::displayName(row.securityType);
        if (role == Qt::EditRole)
            return typeIndex(row.securityType);
        return {};
    }
    if (column == Column::remove) {
        if (role == Qt::DisplayRole)
            return QStringLiteral("\u2296");
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Remove Row");
        return {};
    }
    if (role == Qt::TextAlignmentRole &&
        (column == Column::shares || column == Column::price || column == Column::totalCost))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Display and edit roles share one string, so an editor opens with exactly what the cell
    // shows.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QString* text = textField(row, column);
    return text ? QVariant(*text) : QVariant();
}

bool HoldingRowsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    EditableHoldingRow& row = m_rows[static_cast<size_t>(index.row())];
    const Column column = columnOf(index);
    if (column == Column::include) {
        if (role != Qt::CheckStateRole)
            return false;
        // Qt::Checked is 2, so the caller must pass that value: a plain true converts to 1 and
        // unticks the row.
        row.include = value.toInt() == Qt::Checked;
    } else if (column == Column::type) {
        if (role != Qt::EditRole)
            return false;
        const auto types = ledra::allSecurityTypes();
        const int at = value.toInt();
        // With 5 types, 0 to 4 pass and 5 is refused. A value that is not a number converts to 0
        // and so picks the first type.
        if (at < 0 || at >= static_cast<int>(types.size()))
            return false;
        row.securityType = types[static_cast<size_t>(at)];
    } else if (QString* text = textField(row, column); text && role == Qt::EditRole) {
        *text = value.toString();
    } else {
        // Reached by the remove column and by text columns with a role other than edit; the row is
        // untouched and no signal goes out.
        return false;
    }
    Q_EMIT dataChanged(index, index);
    Q_EMIT rowsEdited();
    return true;
}

Qt::ItemFlags HoldingRowsTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Column column = columnOf(index);
    // The check box is toggled through its own flag, so the cell is not marked editable and opens
    // no text editor.
    if (column == Column::include)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    if (column == Column::remove)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant HoldingRowsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (static_cast<Column>(section)) {
    case Column::ticker:
        return QStringLiteral("Ticker");
    case Column::name:
        return QStringLiteral("Security Name");
    case Column::date:
        return QStringLiteral("Date");
    case Column::type:
        return QStringLiteral("Type");
    case Column::shares:
        return QStringLiteral("Shares");
    case Column::price:
        return QStringLiteral("Price ($)");
    case Column::totalCost:
        return QStringLiteral("Total Cost ($)");
    // The include and remove columns get an empty heading.
    default:
        return QString();
    }
}

void HoldingRowsTableModel::activate(const QModelIndex& index) {
    if (!index.isValid() || columnOf(index) != Column::remove || index.row() >= rowCount())
        return;
    removeRowsWithId(m_rows[static_cast<size_t>(index.row())].id);
}

} // namespace quillfen
