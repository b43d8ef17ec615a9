#pragma once

#include <QStyledItemDelegate>

namespace quillfen {

// Draws a list's texts as the list always does, names written right to left laid out in their
// own direction (isolatedName): shortened by the list at their end, which is their left side, and
// aligned to the list's leading edge as every other name.
class NameItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace quillfen
