#pragma once

#include "Models/Values/MoneyAmount.h"

namespace ledra {

// What applying an onboarding plan wrote.
struct OnboardingApplyResult {
    int accountsCreated = 0;
    // A mortgage account with loan terms was written.
    bool linkedMortgageCreated = false;
    // The plan's projected starting net worth, not a figure read back from the vault.
    MoneyAmount startingNetWorth{};

    bool operator==(const OnboardingApplyResult&) const = default;
};

} // namespace ledra
