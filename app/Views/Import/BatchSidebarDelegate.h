#pragma once

#include <QStyledItemDelegate>

namespace quillfen {

// Draws one workbench sidebar row: the include checkbox where the style puts an item's check, then
// the file name (accent and semibold when active, cut in the middle) over the row count and the
// status (error, check mark, difference, "No bal", "0 rows"). A statement left out is drawn at
// 45 % opacity.
class BatchSidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A click on the checkbox toggles it; a click anywhere else on the row picks the row.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void rowPicked(const QModelIndex& index);
};

} // namespace quillfen
