/*
 * Stacks a caption over an amount label, both aligned right. The constructor fixes the caption and
 * font, while setAmount can be called repeatedly to replace the text, colour and negative flag
 * together.
 */
#include "Views/Ledger/BalancePill.h"

#include "Views/Common/FormWidgets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillfen {

BalancePill::BalancePill(const QString& caption, bool prominent, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    m_caption = makeCaption(caption, QStringLiteral("balancePillCaption"), this);
    m_caption->setAlignment(Qt::AlignRight);
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("balancePillAmount"));
    m_amount->setTextFormat(Qt::PlainText);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = m_amount->font();
    if (prominent) {
        font.setPointSizeF(font.pointSizeF() * 1.25);
        font.setBold(true);
    } else {
        font.setWeight(QFont::Medium);
    }
    m_amount->setFont(font);
    column->addWidget(m_caption);
    column->addWidget(m_amount);
}

// Until the first call the amount is blank and showsNegative is false. The empty style sheet takes
// the red off again when a balance returns to zero or above, so zero itself is not red.
void BalancePill::setAmount(ledra::MoneyAmount amount, const QString& currencyCode) {
    m_amount->setText(amount.formatted(currencyCode));
    m_negative = amount.isNegative();
    m_amount->setStyleSheet(m_negative ? QStringLiteral("color: red;") : QString());
}

QString BalancePill::caption() const { return m_caption->text(); }

QString BalancePill::amountText() const { return m_amount->text(); }

} // namespace quillfen
