#include "Views/Common/WrappingCheckBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace quillfen {

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
// The narrowest text column it asks for, in average characters: about two words of a sentence.
constexpr int kLeastCharacters = 16;

} // namespace

WrappingCheckBox::WrappingCheckBox(QWidget* parent) : QCheckBox(parent) {
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
}

int WrappingCheckBox::indicatorWidth() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QRect WrappingCheckBox::textRect(int width) const {
    const int room = std::max(1, width - indicatorWidth());
    // Measured from the top of the room: centred in it, lines whose height is not a whole number
    // of pixels (Noto Sans' are 16.3 at 9 pt) would start and end inside a pixel each, and the
    // rectangle round them would ask a pixel more than the lines need.
    return fontMetrics().boundingRect(QRect(0, 0, room, 100000), (kTextFlags & ~Qt::AlignVCenter) | Qt::AlignTop,
                                      text());
}

QSize WrappingCheckBox::sizeHint() const {
    // The whole text on one line where the room allows; the layout gives it less when it has less.
    const QSize oneLine = QCheckBox::sizeHint();
    return {oneLine.width(), std::max(oneLine.height(), heightForWidth(oneLine.width()))};
}

QSize WrappingCheckBox::minimumSizeHint() const {
    const int least = indicatorWidth() + fontMetrics().averageCharWidth() * kLeastCharacters;
    // As tall as its lines at the width it has been given (one line before it has any), asked for
    // again whenever that width changes: the lines at the least width would make every form that
    // holds it as tall as if it had no more room, and not every layout asks heightForWidth.
    const int shown = width() > least ? width() : QCheckBox::sizeHint().width();
    return {std::min(least, QCheckBox::sizeHint().width()), heightForWidth(shown)};
}

void WrappingCheckBox::resizeEvent(QResizeEvent* event) {
    QCheckBox::resizeEvent(event);
    if (event->oldSize().width() != event->size().width() &&
        heightForWidth(event->size().width()) != heightForWidth(std::max(0, event->oldSize().width())))
        updateGeometry();
}

int WrappingCheckBox::heightForWidth(int width) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    // The margins a check box keeps above and below its one line of text.
    const int margins = std::max(0, QCheckBox::sizeHint().height() - std::max(indicator, fontMetrics().height()));
    return std::max(indicator, textRect(width).height()) + margins;
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    // The indicator at the first line's height, the text beside it in as many lines as it takes.
    const int indicatorHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    const QRect lines = textRect(width());
    const int firstLine = std::min(lines.height(), fontMetrics().height());
    const int top = std::max(0, (height() - lines.height()) / 2);
    option.rect = QRect(0, top + (firstLine - indicatorHeight) / 2, width(), std::max(indicatorHeight, firstLine));
    style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
    const QRect room(indicatorWidth(), top, std::max(1, width() - indicatorWidth()), lines.height());
    style()->drawItemText(&painter, room, kTextFlags, palette(), isEnabled(), text(), QPalette::WindowText);
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

bool WrappingCheckBox::event(QEvent* event) {
    // A new text or font is a new height for the same width.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    return QCheckBox::event(event);
}

} // namespace quillfen
