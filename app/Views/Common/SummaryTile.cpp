/*
 * Builds a bordered card of three labels stacked in one column, all set up in the constructor.
 * Title and subtitle share the secondary colour and shrink from the inherited font, while the
 * value is enlarged and takes the caller's tint. The accessors read the texts back from the
 * labels, so no second copy is kept.
 */
#include "Views/Common/SummaryTile.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillfen {

namespace {

QLabel* plainLabel(const QString& text, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    // QLabel guesses the format by default and would render a text such as "<b>Rent</b>" as
    // markup; here it shows as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

SummaryTile::SummaryTile(const QString& title, const QString& value, const QString& subtitle, SemanticColor tint,
                         int spacing, QWidget* parent)
    : QFrame(parent), m_tint(tint) {
    setObjectName(QStringLiteral("summaryTile"));
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The selector needs the object name set above. QLabel is itself a QFrame, so a bare QFrame
    // rule would draw a border and background around each of the three labels too.
    setStyleSheet(QStringLiteral("QFrame#summaryTile { background: palette(base); border: 1px solid "
                                 "rgba(128, 128, 128, 0.35); border-radius: 10px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(spacing);

    m_title = plainLabel(title, "tileTitle", this);
    paintText(*m_title, SemanticColor::secondary);
    QFont small = m_title->font();
    // The sizes scale from the font each label starts with: at 10 points the title gets 8.5, the
    // value 13.5 and the subtitle 7.8.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_title->setFont(small);

    m_value = plainLabel(value, "tileValue", this);
    QFont big = m_value->font();
    big.setPointSizeF(big.pointSizeF() * 1.35);
    big.setBold(true);
    // A style hint leaves the font family as it is; it steers which font is chosen when that
    // family cannot be found.
    big.setStyleHint(QFont::Monospace);
    m_value->setFont(big);
    paintText(*m_value, tint);

    m_subtitle = plainLabel(subtitle, "tileSubtitle", this);
    QFont smaller = m_subtitle->font();
    smaller.setPointSizeF(smaller.pointSizeF() * 0.78);
    m_subtitle->setFont(smaller);
    paintText(*m_subtitle, SemanticColor::secondary);

    // On a narrow window the caption and the note wrap; the figure keeps one line.
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addWidget(m_value);
    layout->addWidget(m_subtitle);
}

QString SummaryTile::title() const { return m_title->text(); }
QString SummaryTile::value() const { return m_value->text(); }
QString SummaryTile::subtitle() const { return m_subtitle->text(); }

} // namespace quillfen
