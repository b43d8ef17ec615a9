/*
 * Builds the small pieces the wizard sheets are put together from: the figure tile, the step
 * heading, the money entry and the silent loading of a stepper. Labels and fields are returned
 * with the given parent set, so Qt's parent ownership deletes them. The money entry works straight
 * on the caller's amount: typing parses into it, and the end of editing formats it back into the
 * field.
 */
#include "Views/Wizards/WizardWidgets.h"

#include "ViewModels/Wizards/WizardNumberText.h"
#include "Views/Common/FormWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

namespace {

// Primary and accent name palette roles, so they follow the theme; the other tints are fixed RGB
// values that look the same in a light or a dark one.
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
    // QLabel guesses the format by default, and a value that looks like markup would be drawn as
    // rich text.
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
    // Kept beside the style sheet because tint() answers from this field; both must change
    // together.
    m_tint = tint;
    m_value->setText(value);
    m_value->setStyleSheet(QStringLiteral("color: %1;").arg(tintColour(tint)));
}

QString SummaryPill::value() const { return m_value->text(); }

QLabel* makeWizardHeading(const QString& text, QWidget* parent, double scale, QFont::Weight weight) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

QLineEdit* makeWizardMoneyField(ledra::MoneyAmount& amount, const QString& placeholder, QWidget* parent,
                                std::function<void()> changed) {
    // The handlers below hold `amount` by reference, so it must outlive the field.
    auto* field = new QLineEdit(wizardMoneyText(amount), parent);
    field->setPlaceholderText(placeholder);
    markUnreadableNumbers(field);
    field->setAlignment(Qt::AlignRight);
    QObject::connect(field, &QLineEdit::textEdited, field, [&amount, changed](const QString& text) {
        if (const std::optional<ledra::MoneyAmount> parsed = parseWizardMoney(text)) {
            amount = *parsed;
            if (changed)
                changed();
        }
    });
    // setText() does not emit textEdited, so showing the stored amount again neither parses it nor
    // runs `changed`.
    QObject::connect(field, &QLineEdit::editingFinished, field,
                     [field, &amount] { field->setText(wizardMoneyText(amount)); });
    return field;
}

void loadStepper(QSpinBox* box, int minimum, int maximum, int value) {
    const QSignalBlocker block(box);
    // The range goes first because setValue() clamps to it: with 1 to 12 and a value of 15 the
    // range becomes 1 to 15, and 15 stays. The blocker covers this call too, as a new range can
    // itself move the old value.
    box->setRange(std::min(minimum, value), std::max(maximum, value));
    box->setValue(value);
}

} // namespace quillfen
