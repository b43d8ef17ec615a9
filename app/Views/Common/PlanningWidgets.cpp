/*
 * Builds the labels, badges, cards, headers and number fields of a screen as ready-styled widgets
 * that the caller places in its layouts. Texts start as plain labels whose font is scaled from the
 * one they inherit, then take a semantic colour; badges and cards add a style sheet on top. Qt's
 * parent chain owns the widgets, so the returned pointers are for placing and adjusting, not
 * deleting. Nothing is kept between calls: the number field alone stays live, through the two
 * callbacks it stores.
 */
#include "Views/Common/PlanningWidgets.h"

#include "Models/Ledger/AccountSummary.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

QLabel* plainText(const QString& text, const QString& objectName, QWidget* parent, double scale, int weight) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Without this QLabel guesses the format, and a stored name that looks like markup would be
    // rendered instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    sizeText(*label, scale, weight);
    return label;
}

// Multiplies the size the widget has now, so a second call compounds: 10 pt at 0.8 gives 8 pt, and
// again 6.4 pt. A negative weight keeps the present one; with scale 1.0 as well, no font is set.
void sizeText(QWidget& widget, double scale, int weight) {
    if (scale == 1.0 && weight < 0)
        return;
    QFont font = widget.font();
    if (scale != 1.0)
        font.setPointSizeF(font.pointSizeF() * scale);
    if (weight >= 0)
        font.setWeight(static_cast<QFont::Weight>(weight));
    widget.setFont(font);
}

namespace {

// The badge's small semibold text in the colour on a pale capsule of it.
void styleAsBadge(QLabel* badge, SemanticColor color) {
    sizeText(*badge, 0.8, QFont::DemiBold);
    paintText(*badge, color);
    const QColor shade = colorOf(color, *badge);
    // The colour is written in as numbers, so the capsule and its text keep the shade found at
    // this call until the badge is styled again.
    badge->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1, %2, %3, 0.14); color: %4; border-radius: 7px; "
                                        "padding: 1px 5px; }")
                             .arg(shade.red())
                             .arg(shade.green())
                             .arg(shade.blue())
                             .arg(shade.name()));
}

} // namespace

QLabel* makeBadge(const QString& text, SemanticColor color, const QString& objectName, QWidget* parent) {
    QLabel* badge = plainText(text, objectName, parent);
    styleAsBadge(badge, color);
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

QLabel* makeNameBadge(const QString& name, SemanticColor color, const QString& objectName, QWidget* parent) {
    auto* badge = new NameLabel(name, parent);
    badge->setObjectName(objectName);
    styleAsBadge(badge, color);
    // Preferred lets a layout squeeze the badge below its size hint, where NameLabel shortens the
    // name; a Fixed width, as makeBadge sets, would never give way.
    badge->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return badge;
}

QFrame* makeCard(const QString& objectName, int radius, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(objectName);
    // The selector names this one object because a QLabel is a QFrame too: a bare QFrame rule
    // would draw the border round every label on the card. Renaming the card later drops its
    // styling.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: palette(base); border: 1px solid rgba(128, 128, 128, "
                                       "0.35); border-radius: %2px; }")
                            .arg(objectName)
                            .arg(radius));
    return card;
}

QWidget* makeScreenHeader(const QString& title, const QString& subtitle, QHBoxLayout** trailing, QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("screenHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainText(title, QStringLiteral("screenTitle"), header, 1.5, QFont::DemiBold));
    QLabel* line = plainText(subtitle, QStringLiteral("screenSubtitle"), header, 0.85);
    paintText(*line, SemanticColor::secondary);
    // On a narrow window the line wraps beside the trailing controls instead of pushing them off.
    line->setWordWrap(true);
    titles->addWidget(line);
    // The stretch gives the titles all spare width, which pushes whatever the caller adds to the
    // row through `trailing` to the right edge.
    row->addLayout(titles, 1);
    if (trailing)
        *trailing = row;
    return header;
}

QHBoxLayout* addControlsRow(QVBoxLayout& column, const QString& objectName, QWidget* parent) {
    auto* controls = new QWidget(parent);
    controls->setObjectName(objectName);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(18, 0, 18, 8);
    row->setSpacing(12);
    column.addWidget(controls);
    return row;
}

// An unknown account and one without a currency code both give "USD", so the result is never empty
// and callers can't tell the two cases apart.
QString currencyOfAccount(const std::vector<ledra::AccountSummary>& summaries, const QString& accountId) {
    const auto found = std::find_if(summaries.begin(), summaries.end(),
                                    [&](const ledra::AccountSummary& summary) { return summary.id() == accountId; });
    if (found == summaries.end() || found->account.currencyCode.isEmpty())
        return QStringLiteral("USD");
    return found->account.currencyCode;
}

QFrame* makeMetricCard(const QString& title, const QString& value, SemanticColor tint,
                       const std::optional<QString>& subtitle, QWidget* parent, const QString& objectName) {
    QFrame* card = makeCard(objectName, 10, parent);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(12, 12, 12, 12);
    lines->setSpacing(3);
    // On a narrow window the caption and the note wrap; the figure keeps one line.
    QLabel* heading = plainText(title, QStringLiteral("metricTitle"), card, 0.85);
    heading->setWordWrap(true);
    paintText(*heading, SemanticColor::secondary);
    QLabel* figure = plainText(value, QStringLiteral("metricValue"), card, 1.25, QFont::Bold);
    paintText(*figure, tint);
    lines->addWidget(heading);
    lines->addWidget(figure);
    // Only an absent subtitle leaves the line out; an empty string still adds an empty label.
    if (subtitle) {
        QLabel* note = plainText(*subtitle, QStringLiteral("metricSubtitle"), card, 0.8);
        note->setWordWrap(true);
        paintText(*note, SemanticColor::secondary);
        lines->addWidget(note);
    }
    return card;
}

QLineEdit* addNumberField(const QString& label, const std::function<QString()>& shown,
                          const std::function<void(const QString&)>& commit, QVBoxLayout* column, QWidget* parent) {
    QLabel* caption = plainText(label, QStringLiteral("fieldLabel"), parent, 0.85);
    paintText(*caption, SemanticColor::secondary);
    auto* field = new QLineEdit(shown(), parent);
    field->setObjectName(QStringLiteral("calcNumberField"));
    markUnreadableNumbers(field, NumberField::rate);
    field->setAccessibleName(label);
    field->setPlaceholderText(QStringLiteral("0"));
    field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // This sets the spacing of the caller's whole column, not just between this caption and its
    // field.
    column->setSpacing(3);
    column->addWidget(caption);
    column->addWidget(field);
    // The callbacks are captured by copy because they run long after this call returns; whatever
    // they refer to must outlive the field. Commit comes first, so the field then shows what was
    // really kept: if commit turns the text down, the former value comes back. Commit must not
    // delete the field, which is used right after it. setText doesn't emit editingFinished, so
    // this can't loop.
    QObject::connect(field, &QLineEdit::editingFinished, field, [field, shown, commit] {
        commit(field->text());
        field->setText(shown());
    });
    return field;
}

} // namespace quillfen
