#pragma once

#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <optional>

namespace quillfen {

// Numbers the user types and the numbers a field shows back, in the display locale's own form
// (LocaleFormat::userLocaleName): under de_DE "1.250,5" is 1250.50 and 12.5 shows as "12,5". Text
// written for another locale ("12.50" under de_DE) reads as no number, never as another one.
// Stored values and statement files keep their own readers.

// A rate, percentage or other plain number ("7,5" under de_DE, "-3", ",25", "1e6") with blanks
// around it, and no percent sign. "nan", "inf", hexadecimal forms and anything past the range
// of a double give none.
[[nodiscard]] std::optional<double> readDecimalNumber(const QString& text);
// A rate or percentage typed in a field: a number as readDecimalNumber reads it, which may carry
// one percent sign after it ("4,5 %" under de_DE). None when blank or unreadable.
[[nodiscard]] std::optional<double> readTypedRate(const QString& text);
// An amount of money typed in a field, which may carry a currency sign, a leading sign or
// accountant's parentheses. None when empty, unreadable or too large for money.
[[nodiscard]] std::optional<ledra::MoneyAmount> readTypedAmount(QStringView text);
// A count of shares typed in a field. None when empty, unreadable or out of range.
[[nodiscard]] std::optional<ledra::ShareQuantity> readTypedShares(QStringView text);

// The text an amount field shows for editing: no grouping, the locale's decimal sign, at least two
// fraction digits and all that are set ("-12,34" under de_DE). It reads back to the same amount.
[[nodiscard]] QString fieldText(ledra::MoneyAmount amount);
// The same for a count of shares, with no more fraction digits than it holds ("12,5").
[[nodiscard]] QString fieldText(ledra::ShareQuantity shares);
// A number written plainly in code ("6.25", a field's example) in the locale's form ("6,25").
[[nodiscard]] QString numberFieldText(const QString& plain);
// A rate or percentage with `fractionDigits` digits (C rounding of the exact binary value) and
// the locale's decimal sign: "4.25" in US English, "4,25" in German.
[[nodiscard]] QString shownDecimal(double value, int fractionDigits);
// A rate as a rate field shows it for editing: the locale's decimal sign, no grouping and no more
// fraction digits than it needs, up to ten ("6,25", "7"). It reads back as readTypedRate reads.
[[nodiscard]] QString rateFieldText(double value);

// The sentence a field shows for typed text that is not a number of the locale's form, naming the
// form it takes ("Type numbers as in 1.234,56."); empty when the text reads or is blank.
[[nodiscard]] QString typedNumberProblem(QStringView text);
// The same for a rate or percentage field, whose number may carry one percent sign after it.
[[nodiscard]] QString typedRateProblem(QStringView text);
// The same for an amount field, which also says when the number is too large for money.
[[nodiscard]] QString typedAmountProblem(QStringView text);

} // namespace quillfen
