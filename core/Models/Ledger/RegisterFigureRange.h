#pragma once

#include "Models/Values/MoneyAmount.h"

namespace ledra {

// The extremes of the figures an account's register shows, whatever its filter: the lowest and
// highest amount of any line (void ones too, which show struck out) and the lowest and highest
// balance after any line. The screen sizes its money columns from these, never from every row.
struct RegisterFigureRange {
    MoneyAmount lowestAmount{};
    MoneyAmount highestAmount{};
    MoneyAmount lowestBalance{};
    MoneyAmount highestBalance{};

    bool operator==(const RegisterFigureRange&) const = default;
};

} // namespace ledra
