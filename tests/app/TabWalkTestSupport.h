#pragma once

// Walking a form by keyboard: the name each field goes by, and the fields Tab stops at in turn.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace quillfen::testing {

namespace tabwalk {

// The layout that holds `widget` as one of its own items, searched from `layout` down.
inline QLayout* holderOf(QLayout& layout, const QWidget& widget, int& index) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &widget) {
            index = i;
            return &layout;
        }
        if (QLayout* inner = item->layout())
            if (QLayout* found = holderOf(*inner, widget, index))
                return found;
    }
    return nullptr;
}

inline QString labelText(QLayoutItem* item) {
    const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
    return label ? label->text().trimmed() : QString();
}

// The caption of a grid's item: the label before it in its row, else its column's title in the
// grid's first row.
inline QString gridCaption(QGridLayout& grid, int index) {
    if (index < 0)
        return {};
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid.getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    if (column > 0)
        if (const QString before = labelText(grid.itemAtPosition(row, column - 1)); !before.isEmpty())
            return before;
    return row > 0 ? labelText(grid.itemAtPosition(0, column)) : QString();
}

// The caption that names `field` where it stands: the label of its form row; in a grid, the label
// before it in its row, else its column's title in the grid's first row; in a box, the label right
// before it, or for the box's first field the caption of the grid cell the box fills.
inline QString captionOf(const QWidget& field) {
    QWidget* parent = field.parentWidget();
    if (!parent || !parent->layout())
        return {};
    int index = -1;
    QLayout* holder = holderOf(*parent->layout(), field, index);
    if (!holder)
        return {};
    if (auto* form = qobject_cast<QFormLayout*>(holder)) {
        const auto* label = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(&field)));
        return label ? label->text().trimmed() : QString();
    }
    if (auto* grid = qobject_cast<QGridLayout*>(holder))
        return gridCaption(*grid, index);
    if (index > 0)
        return labelText(holder->itemAt(index - 1));
    // The first field of a row of fields in a grid's cell goes by the cell's caption.
    if (auto* grid = qobject_cast<QGridLayout*>(holder->parent()))
        return gridCaption(*grid, grid->indexOf(holder));
    return {};
}

} // namespace tabwalk

// The name a field goes by: its accessible name, else its caption, else its own text (a check
// box's, a button's), else a spin box's prefix, else its object name or its class.
inline QString fieldName(const QWidget* field) {
    if (!field)
        return QStringLiteral("(no focus)");
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    if (const QString caption = tabwalk::captionOf(*field); !caption.isEmpty())
        return caption;
    if (const auto* button = qobject_cast<const QAbstractButton*>(field); button && !button->text().isEmpty())
        return button->text().remove(QLatin1Char('&'));
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        if (const QString prefix = spin->property("prefix").toString().trimmed(); !prefix.isEmpty())
            return prefix.endsWith(QLatin1Char(':')) ? prefix.chopped(1) : prefix;
    return field->objectName().isEmpty() ? QString::fromLatin1(field->metaObject()->className()) : field->objectName();
}

// Puts the keyboard focus, as a click would, on the first field under `root` that goes by `name`.
inline bool focusField(QWidget& root, const QString& name) {
    for (QWidget* field : root.findChildren<QWidget*>())
        if ((field->focusPolicy() & Qt::TabFocus) && field->isVisible() && fieldName(field) == name &&
            (!field->focusProxy() || field->isAncestorOf(field->focusProxy()))) {
            field->setFocus(Qt::MouseFocusReason);
            if (QApplication::focusWidget() == field)
                return true;
        }
    return false;
}

// Shows the window and makes it the one the keyboard types into.
inline bool showForKeys(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// The field that has the keyboard focus, and the `count - 1` after it that Tab (or, given
// Qt::Key_Backtab, Shift+Tab) takes it to, by name.
inline QStringList tabWalk(int count, Qt::Key key = Qt::Key_Tab) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QWidget* focus = QApplication::focusWidget();
        names << fieldName(focus);
        if (i + 1 < count && focus)
            QTest::keyClick(focus, key);
    }
    return names;
}

} // namespace quillfen::testing
