#include "Views/Common/NamePicker.h"

#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameDirection.h"

#include <QAbstractItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace quillfen {

NamePicker::NamePicker(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& name) { setToolTip(plainToolTip(name)); });
    // The room it asks for follows its names.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model(), signal, this, [this] { updateGeometry(); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { updateGeometry(); });
}

QSize NamePicker::sizeHint() const {
    QSize hint = QComboBox::sizeHint();
    if (sizeAdjustPolicy() == QComboBox::AdjustToContents)
        return hint;
    // The picker's own hint holds its minimum contents length of a letter's width each.
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    const int counted = metrics.horizontalAdvance(QLatin1Char('x')) * minimumContentsLength();
    hint.rwidth() += std::max(0, widest - counted);
    return hint;
}

void NamePicker::paintEvent(QPaintEvent* event) {
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString name = option.currentText;
    // The room the style draws the text in: the field less the icon it shows before it.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int room = field.width() - 2;
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    option.currentText = elidedName(fontMetrics(), name, std::max(0, room));
    setProperty("wholeName", name);
    setProperty("shownName", withoutIsolates(option.currentText));
    // A screen may fill the picker with its signals blocked.
    if (const QString tip = plainToolTip(name); toolTip() != tip)
        setToolTip(tip);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace quillfen
