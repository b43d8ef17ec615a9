#pragma once

#include "ViewModels/Investments/EditableHoldingRow.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace quillfen {

// The editable rows of the holdings import workbench for a table view, in table order. The texts
// are kept exactly as typed; the type column edits by the security type's index (EditRole) and
// shows its label; the include column is a check box; the remove column removes its row when
// activated.
class HoldingRowsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { include, ticker, name, date, type, shares, price, totalCost, remove, ColumnCount };
    static constexpr int RowIdRole = Qt::UserRole + 1;

    explicit HoldingRowsTableModel(QObject* parent = nullptr);

    [[nodiscard]] const std::vector<EditableHoldingRow>& rows() const { return m_rows; }
    void setRows(std::vector<EditableHoldingRow> rows);
    void append(EditableHoldingRow row);
    // Every row with that id.
    void removeRowsWithId(const QString& id);
    void setDateOfEveryRow(const QString& dateText);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    // The remove button of a row.
    void activate(const QModelIndex& index);

Q_SIGNALS:
    // Any row was added, removed or edited.
    void rowsEdited();

private:
    std::vector<EditableHoldingRow> m_rows;
};

} // namespace quillfen
