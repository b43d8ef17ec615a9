/*
 * Paints a statement's row as a check box, a name line and a detail line, and separates clicks on
 * the check box from clicks on the rest of the row. What is drawn comes from the index's roles and
 * the style option; the delegate keeps no state of its own. paint() and editorEvent() both take
 * the check box's place from the style rather than from fixed numbers. sizeHint() repeats the
 * fonts and spacing that paint() uses, so a change to one needs the same change in the other.
 */
#include "Views/Import/BatchSidebarDelegate.h"

#include "ViewModels/Import/BatchSidebarListModel.h"
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"
#include "Views/Common/NameDirection.h"
#include "Views/Import/WorkbenchStyle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace quillfen {

namespace {

constexpr double kExcludedOpacity = 0.45;
constexpr int kHorizontalInset = 10;
constexpr int kVerticalInset = 7;

using StatusKind = PDFStatementWorkbenchModel::SidebarStatusKind;

} // namespace

void BatchSidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    using namespace workbench_style;
    // The option passed in is const, so a copy is filled with the index's text, check state and
    // other item data.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const bool active = index.data(BatchSidebarListModel::IsActiveRole).toBool();
    const bool included = index.data(BatchSidebarListModel::IsIncludedRole).toBool();
    const QColor accent = opt.palette.color(QPalette::Highlight);

    painter->save();
    // The tint is laid down before the opacity is set, so an active row is marked equally strongly
    // whether it is included or not.
    if (active) {
        QColor fill = accent;
        fill.setAlphaF(0.14f);
        painter->fillRect(opt.rect, fill);
    }
    painter->setOpacity(included ? 1.0 : kExcludedOpacity);
    // The base draws only the check indicator: no selection, focus or text of its own.
    QStyleOptionViewItem checkOnly = opt;
    checkOnly.text.clear();
    checkOnly.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // Where the style puts the check is also where the base delegate takes clicks on it.
    checkOnly.backgroundBrush = Qt::NoBrush;
    style->drawControl(QStyle::CE_ItemViewItem, &checkOnly, painter, widget);

    // The style's text area already leaves room for the check box. It is trimmed further by 4
    // pixels on the left, 10 on the right, and 7 - 2 = 5 at the top and bottom.
    const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &checkOnly, widget)
                               .adjusted(4, kVerticalInset - 2, -kHorizontalInset, -(kVerticalInset - 2));
    QFont nameFont = caption(opt.font);
    nameFont.setWeight(active ? QFont::DemiBold : QFont::Medium);
    // Measured after the weight is set, so that an active row's heavier name is shortened by its
    // real width.
    const QFontMetrics nameMetrics(nameFont);
    const QRect nameRect(textArea.left(), textArea.top(), textArea.width(), nameMetrics.height());
    painter->setFont(nameFont);
    painter->setPen(active ? accent : opt.palette.color(QPalette::Text));
    // A file's name keeps both its ends (a month, its extension); one written right to left reads in
    // its own direction, from the right.
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      isolatedName(nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                                          nameRect.width())));

    const QFont small = smallCaption(opt.font);
    const QFontMetrics smallMetrics(small);
    // QRect::bottom() is the last row of pixels inside the rectangle, so adding 3 leaves two
    // blank: a name 15 high starting at 5 ends at 19, and this line starts at 22. The row count
    // and the status share the rectangle, aligned left and right.
    const QRect detailRect(textArea.left(), nameRect.bottom() + 3, textArea.width(), smallMetrics.height());
    painter->setFont(small);
    painter->setPen(opt.palette.color(QPalette::PlaceholderText));
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(BatchSidebarListModel::RowCountTextRole).toString());

    // The role carries the enum as a plain int, so the model has to supply the numeric values of
    // SidebarStatusKind.
    const auto kind = static_cast<StatusKind>(index.data(BatchSidebarListModel::StatusKindRole).toInt());
    const QString statusText = index.data(BatchSidebarListModel::StatusTextRole).toString();
    QFont statusFont = small;
    // Each case that leads to text must set its own pen, because drawText() below uses whatever is
    // current. Off balance and no rows share a colour and differ only in weight.
    switch (kind) {
    case StatusKind::error:
        statusFont.setWeight(QFont::DemiBold);
        painter->setPen(kErrorColor);
        break;
    case StatusKind::offBalance:
        statusFont.setWeight(QFont::DemiBold);
        painter->setPen(kWarningColor);
        break;
    case StatusKind::noRows:
        painter->setPen(kWarningColor);
        break;
    case StatusKind::noBalance:
        painter->setPen(opt.palette.color(QPalette::PlaceholderText));
        break;
    case StatusKind::balanced: {
        const int side = smallMetrics.height();
        const QIcon icon = symbol(QStringLiteral("checkmark.circle.fill"), *style);
        // With a right edge of 199 and a side of 12, the icon covers 187 to 198, one pixel inside
        // the edge.
        const QRect iconRect(detailRect.right() - side, detailRect.top(), side, side);
        icon.paint(painter, iconRect);
        break;
    }
    }
    if (kind != StatusKind::balanced) {
        painter->setFont(statusFont);
        painter->drawText(detailRect, Qt::AlignRight | Qt::AlignVCenter, statusText);
    }
    // Takes back the opacity, font and pen together, so an excluded row's fading does not carry
    // over to what is painted next.
    painter->restore();
    // A divider under every row, at full strength whether the statement is included or not.
    painter->save();
    painter->setPen(opt.palette.color(QPalette::Mid));
    painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
    painter->restore();
}

// A left release on the check box goes to the base delegate, which toggles the check state through
// the model. A left release elsewhere is reported as a pick and leaves the check alone. Releases
// of other buttons do nothing here, and all other events keep the base behaviour.
bool BatchSidebarDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
    if (check.contains(mouse->position().toPoint()))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Nothing is changed in the model here; the row is painted as active only once IsActiveRole
    // says so.
    Q_EMIT rowPicked(index);
    return true;
}

// The height depends on the font alone, not on the index. With line heights of 15 and 13 it is 15
// + 13 + 3 + 2 * 7 = 45.
QSize BatchSidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(index);
    const QFontMetrics name(workbench_style::caption(option.font));
    const QFontMetrics small(workbench_style::smallCaption(option.font));
    return {200, name.height() + small.height() + 3 + 2 * kVerticalInset};
}

} // namespace quillfen
