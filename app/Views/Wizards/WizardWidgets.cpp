#include "Views/Wizards/WizardWidgets.h"

#include "Views/FormWidgets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillfen {

namespace {

QString tintColour(SummaryPill::Tint tint) {
    switch (tint) {
    case SummaryPill::Tint::primary:
        return QStringLiteral("palette(window-text)");
    case SummaryPill::Tint::accent:
        return QStringLiteral("palette(highlight)");
    case SummaryPill::Tint::green:
        return QStringLiteral("rgb(36, 138, 61)");
    case SummaryPill::Tint::orange:
        return QStringLiteral("rgb(201, 52, 0)");
    case SummaryPill::Tint::red:
        return QStringLiteral("rgb(215, 0, 21)");
    case SummaryPill::Tint::blue:
        return QStringLiteral("rgb(0, 64, 221)");
    case SummaryPill::Tint::purple:
        return QStringLiteral("rgb(137, 68, 171)");
    }
    return {};
}

} // namespace

SummaryPill::SummaryPill(const QString& title, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("pillValue"));
    m_value->setTextFormat(Qt::PlainText);
    QFont font = m_value->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    m_value->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(3);
    layout->addWidget(makeCaption(title, QStringLiteral("pillTitle"), this));
    layout->addWidget(m_value);
}

void SummaryPill::setValue(const QString& value, Tint tint) {
    m_tint = tint;
    m_value->setText(value);
    m_value->setStyleSheet(QStringLiteral("color: %1;").arg(tintColour(tint)));
}

QString SummaryPill::value() const { return m_value->text(); }

} // namespace quillfen
