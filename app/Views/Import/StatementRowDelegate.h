#pragma once

#include <QStyledItemDelegate>

namespace quillfen {

// Draws and edits the cells of the workbench's transaction rows: the page button in the accent
// colour, the payee with its memo underneath, the amount right-aligned (green above zero), the
// flip and remove buttons as symbols, and every cell of a row left out at 45 % opacity. The date,
// payee and amount edit in a line field with their placeholder.
class StatementRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const override;
};

} // namespace quillfen
