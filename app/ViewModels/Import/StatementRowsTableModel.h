#pragma once

#include "Models/Import/ExtractedStatementRow.h"

#include <QAbstractTableModel>
#include <QString>

#include <optional>
#include <vector>

namespace quillfen {

class PDFStatementWorkbenchModel;

// The editable transaction rows of one workbench statement for a table view, in the statement's
// row order. Edits go to the workbench by the statement's and the row's ids, so an edit that
// arrives after the list changed reaches its own row or none. A date or amount that does not read
// keeps the row's previous value; the field shows the stored value again when editing ends.
class StatementRowsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { include, page, date, payee, amount, flip, remove, ColumnCount };
    static constexpr int RowIdRole = Qt::UserRole + 1;
    // The row's memo under the payee; empty when it has none.
    static constexpr int MemoRole = Qt::UserRole + 2;
    static constexpr int IsIncludedRole = Qt::UserRole + 3;
    // The amount is above zero (shown green).
    static constexpr int IsPositiveRole = Qt::UserRole + 4;

    explicit StatementRowsTableModel(PDFStatementWorkbenchModel& workbench, QObject* parent = nullptr);

    // The statement whose rows are shown; none shows no rows.
    void setEntryId(std::optional<QString> entryId);
    [[nodiscard]] const std::optional<QString>& entryId() const { return m_entryId; }
    [[nodiscard]] const ledra::ExtractedStatementRow* rowAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    // The buttons of a row: the page jump, the sign flip and the removal.
    void activate(const QModelIndex& index);

private:
    void refresh();
    void entryRowsChanged(const QString& entryId);

    PDFStatementWorkbenchModel& m_workbench;
    std::optional<QString> m_entryId;
    std::vector<ledra::ExtractedStatementRow> m_rows;
};

} // namespace quillfen
