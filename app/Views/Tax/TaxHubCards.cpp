/*
 * Supplies the colours, framed panels and labels from which tax views are put together. Text goes
 * through one label helper that sets weight, size and colour, and the larger pieces are built from
 * that helper and the card frame. Frames are styled by object name, so the name passed in is also
 * part of the style rule. Notice lines are made hidden and later filled or hidden again by their
 * matching show function.
 */
#include "Views/Tax/TaxHubCards.h"

#include "ViewModels/Tax/TaxHubTexts.h"
#include "Views/Common/WidgetSync.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace quillfen::taxcards {

QColor orange() { return QColor(0xff, 0x95, 0x00); }
QColor blue() { return QColor(0x00, 0x7a, 0xff); }
QColor purple() { return QColor(0xaf, 0x52, 0xde); }
QColor green() { return QColor(0x28, 0xa7, 0x45); }
QColor teal() { return QColor(0x30, 0xb0, 0xc7); }
QColor red() { return QColor(0xff, 0x3b, 0x30); }
// This and the next two read the widget's palette at the time of the call; a label coloured with
// the result keeps that colour if the palette changes later.
QColor accent(const QWidget& widget) { return widget.palette().color(QPalette::Highlight); }
QColor primary(const QWidget& widget) { return widget.palette().color(QPalette::WindowText); }
QColor secondary(const QWidget& widget) { return widget.palette().color(QPalette::PlaceholderText); }

namespace {

// Scales the colour's own alpha by a percentage and truncates: an opaque colour at 60 percent
// gives 255 * 60 / 100 = 153.
QString rgba(const QColor& colour, int percent) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha() * percent / 100);
}

} // namespace

// The returned frame already has a QVBoxLayout, and callers cast layout() to that type, so the
// layout class must not change without them.
QFrame* makeCard(const QString& objectName, int inset, int spacing, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(objectName);
    // The rule is limited to the object name because QLabel is itself a QFrame; a bare QFrame
    // selector would draw the border and background around the labels inside as well.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: palette(base); border: 1px solid %2; "
                                       "border-radius: 12px; }")
                            .arg(objectName, rgba(card->palette().color(QPalette::Mid), 60)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);
    return card;
}

// Unlike makeCard, this installs no layout, so the caller adds its own. An edge percentage of 0 or
// less gives no border.
QFrame* makeBanner(const QString& objectName, const QColor& tint, int fillPercent, int edgePercent, QWidget* parent) {
    auto* banner = new QFrame(parent);
    banner->setObjectName(objectName);
    const QString edge =
        edgePercent > 0 ? QStringLiteral("1px solid ") + rgba(tint, edgePercent) : QStringLiteral("none");
    banner->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: %3; border-radius: 12px; }")
                              .arg(objectName, rgba(tint, fillPercent), edge));
    return banner;
}

void setTextColour(QLabel& label, const QColor& colour) {
    // Starts from the label's current palette, so only the text colour changes and the other roles
    // keep their values.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

QLabel* styledLabel(const QString& text, const QColor& colour, int weight, int sizeDelta, QWidget* parent) {
    QLabel* label = makePlainLabel(text, QString(), parent);
    QFont font = label->font();
    font.setWeight(static_cast<QFont::Weight>(weight));
    // A font sized in pixels reports a point size of -1 and is left as it is. Otherwise the result
    // is held at 6 or more: 13 with a delta of -2 becomes 11, while 7 becomes 6 rather than 5.
    if (sizeDelta != 0 && font.pointSize() > 0)
        font.setPointSize(std::max(6, font.pointSize() + sizeDelta));
    label->setFont(font);
    setTextColour(*label, colour);
    return label;
}

namespace {

// An orange line of the header that wraps, hidden until it has something to say.
QLabel* makeNoticeLine(const QString& objectName, QWidget* parent) {
    QLabel* line = styledLabel(QString(), orange(), QFont::DemiBold, -1, parent);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    line->hide();
    return line;
}

// Visibility follows whether a text is present, not whether it is empty. Hiding also clears the
// old wording, so the same line can be updated repeatedly.
void showNotice(QLabel& line, const std::optional<QString>& text) {
    line.setText(text.value_or(QString()));
    line.setVisible(text.has_value());
}

} // namespace

QLabel* makeBorrowedTablesLine(QWidget* parent) { return makeNoticeLine(QStringLiteral("borrowedTablesLine"), parent); }

QLabel* makeStateRateLine(QWidget* parent) { return makeNoticeLine(QStringLiteral("stateRateLine"), parent); }

// Expects the line from makeStateRateLine; the text helper decides whether there is anything to
// show.
void showStateRate(QLabel& line, const ledra::TaxYearComputedSummary& summary) {
    showNotice(line, taxtexts::stateRateLine(summary));
}

void showBorrowedTables(QLabel& line, std::int64_t taxYear, const ledra::TaxBracketSchedule& schedule) {
    showNotice(line, taxtexts::borrowedTablesLine(taxYear, schedule));
}

QFrame* kpiCard(const QString& title, const QString& value, const QString& subtitle, const QColor& tint,
                QWidget* parent) {
    QFrame* tile = makeCard(QStringLiteral("kpiCard"), 12, 3, parent);
    // Valid because makeCard has just installed this layout, with an inset of 12 and a spacing of
    // 3.
    auto* column = static_cast<QVBoxLayout*>(tile->layout());
    QLabel* titleLabel = styledLabel(title, secondary(*tile), QFont::Normal, -1, tile);
    titleLabel->setObjectName(QStringLiteral("kpiTitle"));
    QLabel* valueLabel = styledLabel(value, tint, QFont::Bold, 3, tile);
    valueLabel->setObjectName(QStringLiteral("kpiValue"));
    QLabel* subtitleLabel = styledLabel(subtitle, secondary(*tile), QFont::Normal, -2, tile);
    subtitleLabel->setObjectName(QStringLiteral("kpiSubtitle"));
    // The caption and the note wrap on a narrow window; the figure keeps one line, and whole.
    titleLabel->setWordWrap(true);
    subtitleLabel->setWordWrap(true);
    for (QLabel* label : {titleLabel, valueLabel, subtitleLabel})
        column->addWidget(label);
    return tile;
}

// Bold strengthens both texts and lifts the name from the secondary to the primary colour; the
// amount takes the tint either way.
QWidget* summaryLine(const QString& label, ledra::MoneyAmount amount, bool bold, const QColor& tint, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("summaryLine"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* name =
        styledLabel(label, bold ? primary(*row) : secondary(*row), bold ? QFont::DemiBold : QFont::Normal, 0, row);
    name->setObjectName(QStringLiteral("summaryLabel"));
    name->setWordWrap(true);
    QLabel* value = styledLabel(taxtexts::usd(amount), tint, bold ? QFont::Bold : QFont::Normal, 0, row);
    value->setObjectName(QStringLiteral("summaryAmount"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The name gets the spare width and wraps when it runs short, while the amount stays at the
    // right edge.
    layout->addWidget(name, 1);
    layout->addWidget(value);
    return row;
}

} // namespace quillfen::taxcards
