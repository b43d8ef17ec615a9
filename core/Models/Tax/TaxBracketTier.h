#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// One bracket of a progressive schedule: its marginal rate in percent and the taxable amount at
// which it ends (none for the open top bracket). The lower edge is the previous tier's bound.
struct TaxBracketTier {
    double ratePct = 0.0;
    std::optional<MoneyAmount> upperBound{};

    // "10.0_119250000": the rate, "_", and the bound's raw count (-1 without one).
    [[nodiscard]] QString id() const;

    // {"ratePct": 10, "upperBound": {"rawValue": 119250000}}; the open tier has no upperBound key.
    [[nodiscard]] QJsonObject toJson() const;
    // A missing or null upperBound is the open tier; none for anything else that is not a tier.
    [[nodiscard]] static std::optional<TaxBracketTier> fromJson(const QJsonObject& object);

    bool operator==(const TaxBracketTier&) const = default;
};

void PrintTo(const TaxBracketTier& tier, std::ostream* out);

} // namespace ledra
