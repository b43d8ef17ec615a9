#pragma once

#include <QValidator>

class QLineEdit;

namespace quillfen {

// Refuses an edit that would make an amount field hold a number too large for money, so a typed
// amount (and the sign flip a withdrawal applies to it) always fits. Any other text may be typed;
// the field shows that text which does not read is no amount (markUnreadableNumbers).
class AmountFieldValidator : public QValidator {
    Q_OBJECT

public:
    explicit AmountFieldValidator(QLineEdit* field = nullptr);
    State validate(QString& input, int& pos) const override;
};

} // namespace quillfen
