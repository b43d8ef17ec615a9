/*
 * Paints table cells for statement rows and supplies their line editors. Painting fills a style
 * option from the model, adjusts it by column and lets the widget's style draw it; the payee with
 * a memo and the two button columns then draw their own content on top. Editors are created for
 * date, payee and amount only, and moving text between editor and model is left to
 * QStyledItemDelegate.
 */
#include "Views/Import/StatementRowDelegate.h"
#include "Views/Common/FormWidgets.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "ViewModels/Common/TypedDate.h"
#include "ViewModels/Import/StatementRowsTableModel.h"
#include "Views/Common/NameDirection.h"
#include "Views/Import/WorkbenchStyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>

namespace quillfen {

namespace {

using Column = StatementRowsTableModel::Column;
constexpr double kExcludedOpacity = 0.45;

} // namespace

// Replaces the base class painting altogether, so it has to call initStyleOption itself to get the
// model's text, font and colours.
void StatementRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    using namespace workbench_style;
    const bool included = index.data(StatementRowsTableModel::IsIncludedRole).toBool();
    // Opacity, font and pen are changed below, and the view uses the same painter for the next
    // cell. Each case therefore has to leave by break, so that the restore at the end is reached.
    painter->save();
    painter->setOpacity(included ? 1.0 : kExcludedOpacity);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    // An option may come without a widget; the application's style then stands in.
    QStyle* style = widget ? widget->style() : QApplication::style();
    const auto column = static_cast<Column>(index.column());
    switch (column) {
    case Column::page: {
        opt.font = smallCaption(opt.font);
        // Only the option's copy of the palette changes, so the accent colour stays within this
        // cell.
        opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Highlight));
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        break;
    }
    case Column::payee: {
        // A payee or memo written right to left reads in its own direction and gives way at its
        // end, its left side.
        const QString memo = index.data(StatementRowsTableModel::MemoRole).toString();
        // Without a memo the style draws the payee as a normal single line, only in a heavier
        // weight.
        if (memo.isEmpty()) {
            opt.text = isolatedName(opt.text);
            QFont font = opt.font;
            font.setWeight(QFont::Medium);
            opt.font = font;
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            break;
        }
        const QString payee = opt.text;
        // With its text cleared, the style draws just the cell's background and selection. The two
        // lines are then painted over it by hand, which is why the payee was copied first.
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 2, -2, -2);
        QFont payeeFont = opt.font;
        payeeFont.setWeight(QFont::Medium);
        const QFontMetrics payeeMetrics(payeeFont);
        const QFont memoFont = smallCaption(opt.font);
        const QFontMetrics memoMetrics(memoFont);
        // Centres both lines with a one pixel gap. In an area 40 high with lines of 16 and 13, the
        // offset is (40 - 16 - 13 - 1) / 2 = 5.
        const int top = area.top() + (area.height() - payeeMetrics.height() - memoMetrics.height() - 1) / 2;
        const QRect payeeRect(area.left(), top, area.width(), payeeMetrics.height());
        // QRect::bottom() is the last row inside the rectangle, so adding 2 leaves one free row.
        // In the example above the payee covers rows 5 to 20 and the memo starts at 22.
        const QRect memoRect(area.left(), payeeRect.bottom() + 2, area.width(), memoMetrics.height());
        painter->setFont(payeeFont);
        painter->setPen(opt.palette.color(QPalette::Text));
        painter->drawText(payeeRect, Qt::AlignLeft | Qt::AlignVCenter,
                          elidedName(payeeMetrics, payee, payeeRect.width()));
        painter->setFont(memoFont);
        painter->setPen(opt.palette.color(QPalette::PlaceholderText));
        painter->drawText(memoRect, Qt::AlignLeft | Qt::AlignVCenter, elidedName(memoMetrics, memo, memoRect.width()));
        break;
    }
    // These cells only look like buttons: no widget is created, and createEditor gives them no
    // editor.
    case Column::flip:
    case Column::remove: {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const int side = 16;
        const QRect iconRect(opt.rect.center().x() - side / 2, opt.rect.center().y() - side / 2, side, side);
        if (column == Column::flip) {
            // A bordered mini button holding "+/-".
            QStyleOptionButton button;
            // Widens the 16 by 16 square to a button of 24 by 20 around the same centre.
            button.rect = iconRect.adjusted(-4, -2, 4, 2);
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            button.text = QStringLiteral("\u00B1");
            button.fontMetrics = opt.fontMetrics;
            style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
        } else {
            symbol(QStringLiteral("trash"), *style).paint(painter, iconRect);
        }
        break;
    }
    // The remaining columns, date and amount among them, are drawn as they are; alignment and
    // colour given by the model reach the style through initStyleOption.
    default:
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        break;
    }
    painter->restore();
}

// Returns a line edit owned by the parent passed in. The object names tell the three fields apart
// for lookups and style sheets.
QWidget* StatementRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    Q_UNUSED(option);
    auto* field = new QLineEdit(parent);
    field->setFrame(false);
    switch (static_cast<Column>(index.column())) {
    case Column::date:
        field->setObjectName(QStringLiteral("rowDateField"));
        // Shows the expected date pattern in capitals, so a format of dd/MM/yyyy would read
        // DD/MM/YYYY.
        field->setPlaceholderText(TypedDate::displayFormat(QLocale()).toUpper());
        break;
    case Column::payee:
        field->setObjectName(QStringLiteral("rowPayeeField"));
        field->setPlaceholderText(QStringLiteral("Payee"));
        break;
    case Column::amount:
        field->setObjectName(QStringLiteral("rowAmountField"));
        field->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
        markUnreadableNumbers(field);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        // The field already belongs to the parent and would stay there as a stray child. Returning
        // null tells the view that the cell has no editor.
        delete field;
        return nullptr;
    }
    return field;
}

} // namespace quillfen
