/*
 * The base class has to fill the option first; only then is there text to isolate.
 */
#include "Views/Common/NameItemDelegate.h"

#include "Views/Common/NameDirection.h"

namespace quillfen {

void NameItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = isolatedName(option->text);
}

} // namespace quillfen
