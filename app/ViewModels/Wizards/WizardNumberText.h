#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>

namespace quillfen {

// How the set-up wizards' number fields read and show their text, in the user's current locale.

// A finite number in the locale's format (group separators in the locale's places allowed); none
// for anything else, "nan", "inf", hexadecimal forms and text written for another locale included.
[[nodiscard]] std::optional<double> parseWizardNumber(const QString& text);
// The number as money: to ten-thousandths (half to even), then to whole cents (half away from
// zero). None for text that is no finite number or no representable amount.
[[nodiscard]] std::optional<ledra::MoneyAmount> parseWizardMoney(const QString& text);
// The amount in whole cents as the field shows it, with the dollar's two fraction digits ("450,10"
// under de_DE), as every amount field does (fieldText).
[[nodiscard]] QString wizardMoneyText(ledra::MoneyAmount amount);
// The number with 0 to `maxFractionDigits` fraction digits.
[[nodiscard]] QString wizardNumberText(double value, int maxFractionDigits = 2);

} // namespace quillfen
