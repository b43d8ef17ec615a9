/*
 * Paints a thin track with a filled share over it, and offers the colour rule that callers can use
 * to pick the fill.
 */
#include "Views/Tax/TaxBracketBar.h"

#include "Views/Tax/TaxHubCards.h"

#include <QPainter>
#include <QPainterPath>

namespace quillfen {

TaxBracketBar::TaxBracketBar(double fraction, const QColor& fill, QWidget* parent)
    : QWidget(parent), m_fraction(fraction), m_fill(fill) {
    setObjectName(QStringLiteral("bracketBar"));
    setFixedHeight(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The upper bounds are exclusive: 12 gives green, 15 blue, 25 orange and 34 red.
QColor TaxBracketBar::colourFor(double ratePct, bool isMarginal, const QColor& accent) {
    if (isMarginal)
        return accent;
    if (ratePct < 15)
        return taxcards::green();
    if (ratePct < 25)
        return taxcards::blue();
    if (ratePct < 34)
        return taxcards::orange();
    return taxcards::red();
}

void TaxBracketBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor track = taxcards::secondary(*this);
    track.setAlphaF(0.14f);
    painter.setBrush(track);
    painter.drawRoundedRect(rect(), 4, 4);
    if (m_fraction <= 0.0)
        return;
    // On a bar 120 wide, 0.01 comes to 1 and is raised to 4, while 1.5 comes to 180 and is cut to
    // 120 below.
    const int width = std::max(4, static_cast<int>(m_fraction * this->width()));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRect(0, 0, std::min(width, this->width()), height()), 4, 4);
}

} // namespace quillfen
