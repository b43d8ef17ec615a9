#pragma once

#include "Models/Ledger/AccountType.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>

namespace ledra {

// One account the onboarding wizard may create; not stored as such.
struct OnboardingAccountSeed {
    // Identity of the row in the wizard's lists only.
    QString id{};
    bool include = true;
    QString name{};
    // May be empty.
    QString institution{};
    AccountType type = AccountType::checking;
    // Only the magnitude counts; the sign comes from the type.
    MoneyAmount balance{};
    // Percent a year: 4.25 means 4.25 %.
    std::optional<double> interestRate{};
    bool isFavorite = false;

    bool operator==(const OnboardingAccountSeed&) const = default;
};

} // namespace ledra
