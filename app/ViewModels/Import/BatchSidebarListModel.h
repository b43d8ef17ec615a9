#pragma once

#include "ViewModels/Import/PDFStatementWorkbenchModel.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace quillfen {

// The workbench sidebar's rows for a list view: one row per statement the workbench displays (all
// of them, or the flagged ones), in batch order. The check state is the statement's inclusion and
// writes through the statement's id, so a toggle reaches the right statement whatever the filter
// hides. Holds copies of what it shows and follows the workbench's signals.
class BatchSidebarListModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int EntryIdRole = Qt::UserRole + 1;
    // "3 tx": the statement's own included rows, shown even when the statement is left out.
    static constexpr int RowCountTextRole = Qt::UserRole + 2;
    // PDFStatementWorkbenchModel::SidebarStatusKind as an int.
    static constexpr int StatusKindRole = Qt::UserRole + 3;
    // "Error", "Δ $5.00", "No bal", "0 rows"; empty for a balanced statement (a check mark).
    static constexpr int StatusTextRole = Qt::UserRole + 4;
    static constexpr int IsActiveRole = Qt::UserRole + 5;
    static constexpr int IsIncludedRole = Qt::UserRole + 6;

    explicit BatchSidebarListModel(PDFStatementWorkbenchModel& workbench, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row showing the statement, or -1.
    [[nodiscard]] int rowOf(const QString& entryId) const;

private:
    struct Row {
        QString id;
        QString fileName;
        bool isIncluded = true;
        bool isActive = false;
        QString rowCountText;
        PDFStatementWorkbenchModel::SidebarStatus status;
        bool operator==(const Row&) const = default;
    };

    void refresh();

    PDFStatementWorkbenchModel& m_workbench;
    std::vector<Row> m_rows;
};

} // namespace quillfen
