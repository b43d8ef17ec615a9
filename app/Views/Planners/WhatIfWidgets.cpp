/*
 * Builds the small display pieces of the what-if views and offers two helpers for keeping them
 * current. The builders turn a figure or banner value into a finished widget under the given
 * parent, and the caller only has to place it in a layout. Results are not updated in place:
 * clear() empties a layout so that new pieces can be added. Input fields can stay, and syncText()
 * brings their text up to date.
 */
#include "Views/Planners/WhatIfWidgets.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SummaryTile.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Tax/TaxHubCards.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillfen {

namespace whatifview {

// A negative weight, the default, stands for bold; other values go to the font as they are.
QWidget* figure(const WhatIfFigure& figure, const QString& objectName, QWidget* parent, bool trailing, int weight) {
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    QLabel* caption = plainText(figure.title, QStringLiteral("figureCaption"), box, 0.78);
    paintText(*caption, SemanticColor::secondary);
    QLabel* value =
        plainText(figure.value, QStringLiteral("figureValue"), box, 0.95, weight < 0 ? QFont::Bold : weight);
    QFont digits = value->font();
    digits.setStyleHint(QFont::Monospace);
    value->setFont(digits);
    paintText(*value, figure.tint);
    const Qt::Alignment side = trailing ? Qt::AlignRight : Qt::AlignLeft;
    caption->setAlignment(side);
    value->setAlignment(side);
    column->addWidget(caption);
    column->addWidget(value);
    return box;
}

QFrame* panel(const QString& objectName, int radius, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(objectName);
    // The selector carries the object name, so frames inside the panel do not pick up its
    // background. For the name "result" and radius 10 the rule starts with QFrame#result and ends
    // with a border-radius of 10px.
    box->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: palette(button); border-radius: %2px; }").arg(objectName).arg(radius));
    return box;
}

QWidget* tile(const WhatIfFigure& figure, QWidget* parent) {
    auto* made =
        new SummaryTile(figure.title, figure.value, figure.note, figure.tint, SummaryTile::kBudgetSpacing, parent);
    made->setObjectName(QStringLiteral("labTile"));
    return made;
}

QFrame* banner(const WhatIfBanner& banner, const QString& objectName, QWidget* parent) {
    // The parent is dereferenced to resolve the tint, so it must not be null here.
    QFrame* box = taxcards::makeBanner(objectName, colorOf(banner.tint, *parent), 8, 25, parent);
    box->setProperty("tint", caseName(banner.tint));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    QLabel* icon = plainText(QString(), QStringLiteral("bannerIcon"), box);
    icon->setProperty("symbol", banner.icon);
    icon->setPixmap(symbolIcon(banner.icon, *box->style()).pixmap(18, 18));
    icon->setAlignment(Qt::AlignTop);
    QLabel* text = plainText(banner.text, QStringLiteral("bannerText"), box);
    text->setWordWrap(true);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return box;
}

QLineEdit* numberField(const QString& objectName, const QString& placeholder, int width, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    // A placeholder written plainly ("4.25") shows in the display locale's form ("4,25").
    field->setPlaceholderText(numberFieldText(placeholder));
    field->setFixedWidth(width);
    field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return field;
}

// Takes the first item until none is left. A nested layout is emptied by recursion before it is
// deleted as an item itself; a spacer needs nothing more than the delete.
void clear(QLayout& layout) {
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once, deleted once control is back in the event loop.
            widget->hide();
            widget->setParent(nullptr);
            // Deleting at once would destroy a widget inside its own signal handler if that
            // handler led here.
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear(*inner);
        }
        // Deleting a widget's layout item does not delete the widget, which is why it was
        // scheduled separately above.
        delete item;
    }
}

void syncText(QLineEdit& field, const QString& text) {
    // setText moves the caret to the end even when the text is the same, hence the comparison.
    if (field.text() != text)
        field.setText(text);
}

} // namespace whatifview

} // namespace quillfen
