#pragma once

#include <QValidator>

namespace quillfen {

// Refuses an edit that would make an amount field hold a number too large for money, so a typed
// amount (and the sign flip a withdrawal applies to it) always fits. Any other text may be typed:
// text that does not read simply counts as no amount.
class AmountFieldValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace quillfen
