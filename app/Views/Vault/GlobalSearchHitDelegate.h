#pragma once

#include <QStyledItemDelegate>

namespace quillfen {

// Paints one search hit of GlobalSearchHitModel: the kind's symbol, the title with the kind as a
// badge, the subtitle under it, and on the right the date and the amount (green above zero). All
// texts are drawn as plain text.
class GlobalSearchHitDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace quillfen
