#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QWidget>

class QLabel;

namespace quillfen {

// A caption over a balance in the account's currency: red below zero, larger and bold when
// prominent. It has no background or border of its own.
class BalancePill : public QWidget {
    Q_OBJECT

public:
    BalancePill(const QString& caption, bool prominent, QWidget* parent = nullptr);

    void setAmount(ledra::MoneyAmount amount, const QString& currencyCode);
    [[nodiscard]] QString caption() const;
    [[nodiscard]] QString amountText() const;
    [[nodiscard]] bool showsNegative() const { return m_negative; }

private:
    QLabel* m_caption = nullptr;
    QLabel* m_amount = nullptr;
    bool m_negative = false;
};

} // namespace quillfen
