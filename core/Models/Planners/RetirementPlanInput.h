#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// The inputs of the simple retirement projection, stored whole as compact JSON with one key per
// field (amounts as {"rawValue": n}). Values are kept as given; the projection clamps them.
struct RetirementPlanInput {
    std::int64_t currentAge = 0;
    std::int64_t retirementAge = 0;
    std::int64_t lifeExpectancy = 0;
    MoneyAmount currentPortfolio{};
    MoneyAmount annualContribution{};
    // In today's money.
    MoneyAmount annualRetirementSpendingTodayDollars{};
    MoneyAmount annualSocialSecurityTodayDollars{};
    // Percent per year.
    double preRetirementReturn = 0;
    double postRetirementReturn = 0;
    double inflationRate = 0;

    // Whether every rate is a finite number; JSON has no form for the others.
    [[nodiscard]] bool hasFiniteRates() const;
    [[nodiscard]] QByteArray toJson() const;
    // None unless the text is one JSON object holding all ten keys with values of their kind.
    [[nodiscard]] static std::optional<RetirementPlanInput> fromJson(const QByteArray& json);

    bool operator==(const RetirementPlanInput&) const = default;
};

void PrintTo(const RetirementPlanInput& input, std::ostream* out);

} // namespace ledra
