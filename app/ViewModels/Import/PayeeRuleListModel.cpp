/*
 * Presents the payee rules as a flat, read-only table. setRows swaps in the whole list at once,
 * setIcons supplies the pictures, and data answers each role from the row and column asked for.
 * The rows are copies, so a change of the rules shows only after another setRows.
 */
#include "ViewModels/Import/PayeeRuleListModel.h"

#include <QFont>

namespace quillfen {

PayeeRuleListModel::PayeeRuleListModel(QObject* parent) : QAbstractTableModel(parent) {}

void PayeeRuleListModel::setRows(std::vector<PayeeRuleRow> rows) {
    if (rows == m_rows)
        return;
    // A reset makes views drop their selection and persistent indexes, which is why equal rows
    // return before it.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void PayeeRuleListModel::setIcons(QIcon arrow, QIcon remove) {
    m_arrowIcon = std::move(arrow);
    m_removeIcon = std::move(remove);
    // Without rows the last index would be row -1, so there is nothing to announce.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DecorationRole});
}

int PayeeRuleListModel::rowCount(const QModelIndex& parent) const {
    // A cell has no children: any valid parent gives 0, as table models must.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PayeeRuleListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Column::ColumnCount);
}

QVariant PayeeRuleListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PayeeRuleRow& row = m_rows[static_cast<size_t>(index.row())];
    const auto column = static_cast<Column>(index.column());
    if (role == IdRole)
        return row.id;
    if (role == Qt::DisplayRole) {
        switch (column) {
        case Column::mode:
            return row.modeText;
        case Column::pattern:
            return row.patternText;
        case Column::replacement:
            return row.replacement;
        case Column::category:
            return row.categoryText;
        case Column::arrow:
        case Column::remove:
        // Listed so that the switch names every enumerator and needs no default.
        case Column::ColumnCount:
            return {};
        }
    }
    if (role == Qt::DecorationRole) {
        if (column == Column::arrow)
            return m_arrowIcon;
        if (column == Column::remove)
            return m_removeIcon;
    }
    if (role == Qt::ToolTipRole && column == Column::remove)
        return QStringLiteral("Delete Rule");
    if (role == Qt::FontRole) {
        // Starts from the default font. The mode column gets two changes, semi-bold and 85 percent
        // size.
        QFont font;
        if (column == Column::pattern)
            font.setFamily(QStringLiteral("monospace"));
        if (column == Column::mode || column == Column::replacement)
            font.setWeight(QFont::DemiBold);
        if (column == Column::mode || column == Column::category)
            font.setPointSizeF(font.pointSizeF() * 0.85);
        return font;
    }
    return {};
}

} // namespace quillfen
