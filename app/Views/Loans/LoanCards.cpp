/*
 * Supplies the tints, labels, cards and small bars that the loan screens are put together from.
 * Colours go through tintColor(), either into a label's palette by applyTint() or straight into a
 * painter. The card, the gauge and the breakdown bar paint themselves and read their palette at
 * each paint, whereas a label keeps the colour it was given when applyTint() ran.
 */
#include "Views/Loans/LoanCards.h"

#include "Views/Common/WidgetSync.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillfen {

// Primary, secondary and accent follow the given palette; the other tints are fixed RGB values
// that stay the same on a light or a dark background.
QColor tintColor(LoanTint tint, const QPalette& palette) {
    switch (tint) {
    case LoanTint::primary:
        return palette.color(QPalette::WindowText);
    case LoanTint::secondary:
        return palette.color(QPalette::PlaceholderText);
    case LoanTint::green:
        return QColor(0x2e, 0x9e, 0x4f);
    case LoanTint::orange:
        return QColor(0xe8, 0x82, 0x1e);
    case LoanTint::red:
        return QColor(0xd9, 0x3a, 0x32);
    case LoanTint::blue:
        return QColor(0x2f, 0x7c, 0xf6);
    case LoanTint::purple:
        return QColor(0x9b, 0x59, 0xd0);
    case LoanTint::pink:
        return QColor(0xe0, 0x4f, 0x8c);
    case LoanTint::teal:
        return QColor(0x2a, 0xa8, 0xa8);
    case LoanTint::accent:
        return palette.color(QPalette::Highlight);
    }
    // Reached only by a value outside the cases above. Without a default label, a compiler can
    // still warn when a new tint has no case.
    return palette.color(QPalette::WindowText);
}

// The colour is looked up in the label's own palette. Primary therefore returns the text colour
// the label has now: it does not undo an earlier tint.
void applyTint(QLabel* label, LoanTint tint) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, tintColor(tint, label->palette()));
    label->setPalette(palette);
}

LoanCard::LoanCard(QWidget* parent, int padding, int radius)
    : QFrame(parent), m_body(new QVBoxLayout(this)), m_radius(radius) {
    m_body->setContentsMargins(padding, padding, padding, padding);
    m_body->setSpacing(12);
}

// Replaces QFrame's own painting, so frame shape settings have no effect on a card. A card on
// which the "warning" property was never set reads as false and gets the plain colours.
void LoanCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = palette().color(QPalette::Mid);
    border.setAlphaF(0.6);
    QColor fill = palette().color(QPalette::Base);
    // A card that warns (the escrow banner of a shortage) is drawn in orange.
    if (property("warning").toBool()) {
        const QColor orange = tintColor(LoanTint::orange, palette());
        border = orange;
        border.setAlphaF(0.45);
        fill = orange;
        fill.setAlphaF(0.10);
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the outline inside the
    // widget. A card 100 wide is outlined from 0.5 to 99.5, which fills the first and the last
    // pixel column.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

// The scale applies to the label's own size: 10 points at 0.85 become 8.5. The font must be sized
// in points, as pointSizeF() returns -1 for one sized in pixels.
QLabel* makeCaptionText(const QString& text, const QString& objectName, QWidget* parent, double scale, bool dimmed) {
    QLabel* label = makePlainLabel(text, objectName, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    if (dimmed)
        applyTint(label, LoanTint::secondary);
    return label;
}

void styleAsHeadline(QLabel* label) {
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.1);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
}

QLabel* makeHeadline(const QString& text, const QString& objectName, QWidget* parent) {
    QLabel* label = makePlainLabel(text, objectName, parent);
    styleAsHeadline(label);
    return label;
}

// The labels are filled once, here; m_kpi is kept for the accessor, and a new figure needs a new
// tile.
LoanKPITile::LoanKPITile(const LoanKPI& kpi, QWidget* parent) : LoanCard(parent, 12, 10), m_kpi(kpi) {
    body()->setSpacing(4);
    // On a narrow window the caption and the note wrap; the figure keeps one line.
    QLabel* title = makeCaptionText(kpi.title, QStringLiteral("kpiTitle"), this);
    title->setWordWrap(true);
    body()->addWidget(title);
    QLabel* value = makePlainLabel(kpi.value, QStringLiteral("kpiValue"), this);
    QFont font = value->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    value->setFont(font);
    applyTint(value, kpi.tint);
    body()->addWidget(value);
    QLabel* subtitle = makeCaptionText(kpi.subtitle, QStringLiteral("kpiSubtitle"), this, 0.8);
    subtitle->setWordWrap(true);
    body()->addWidget(subtitle);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

LTVGauge::LTVGauge(double ltvPercent, QWidget* parent) : QWidget(parent), m_ltv(ltvPercent) {
    setObjectName(QStringLiteral("ltvGauge"));
    setFixedHeight(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Infinity and NaN are settled before the clamp, which would let NaN through. Positive infinity
// fills the bar and negative infinity leaves it empty. For finite values, 65 gives 0.65 and 120
// gives 1.
double LTVGauge::fillFraction(double ltvPercent) {
    if (!std::isfinite(ltvPercent))
        return ltvPercent > 0 ? 1.0 : 0.0;
    return std::clamp(ltvPercent / 100.0, 0.0, 1.0);
}

void LTVGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double width = std::max(1.0, static_cast<double>(this->width()));
    const double height = this->height();
    QColor track = tintColor(LoanTint::green, palette());
    track.setAlphaF(0.22);
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(0, 0, width, height), 6, 6);
    // Tests the percentage itself, not the clamped share. Exactly 80 is still blue. The limit here
    // and the 0.8 that places the mark have to change together.
    const bool under = m_ltv <= 80.0;
    QColor fill = tintColor(under ? LoanTint::blue : LoanTint::orange, palette());
    fill.setAlphaF(under ? 0.75 : 0.8);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0, 0, width * fillFraction(m_ltv), height), 6, 6);
    QColor mark = palette().color(QPalette::WindowText);
    mark.setAlphaF(0.7);
    painter.setBrush(mark);
    // Drawn last so that the fill does not cover it. On a gauge 300 wide the mark starts at 240,
    // while a fill for 95 % ends at 285.
    painter.drawRect(QRectF(width * 0.8, 0, 2, height));
}

BreakdownBar::BreakdownBar(std::vector<LoanBreakdownEntry> entries, QWidget* parent)
    : QWidget(parent), m_entries(std::move(entries)) {
    setObjectName(QStringLiteral("breakdownBar"));
    setFixedHeight(14);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BreakdownBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // There must be at least one width for each entry, since the loop indexes both lists with i.
    const std::vector<double> widths = breakdownSegmentWidths(m_entries, width());
    double x = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        painter.setBrush(tintColor(m_entries[i].tint, palette()));
        painter.drawRoundedRect(QRectF(x, 0, widths[i], height()), 4, 4);
        // The gap of 2 is added on top of the width: segments 100 and 60 wide start at 0 and 102.
        x += widths[i] + 2;
    }
}

} // namespace quillfen
