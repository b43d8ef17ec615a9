#include "Views/Ledger/AmountFieldValidator.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Views/Common/FormWidgets.h"

#include "Models/Values/MoneyAmount.h"

#include <QLineEdit>

#include <cstdint>
#include <limits>

namespace quillfen {

AmountFieldValidator::AmountFieldValidator(QLineEdit* field) : QValidator(field) { markUnreadableNumbers(field); }

QValidator::State AmountFieldValidator::validate(QString& input, int&) const {
    if (const auto amount = readTypedAmount(input)) {
        // The most negative amount has no positive counterpart.
        return amount->rawValue() == std::numeric_limits<std::int64_t>::min() ? Invalid : Acceptable;
    }
    // Text of the shape of a number that still does not read has run out of range: with every
    // digit made 0 it reads.
    QString shape = input;
    for (QChar& c : shape)
        if (c.isDigit()) c = u'0';
    return readTypedAmount(shape) ? Invalid : Intermediate;
}

} // namespace quillfen
