#pragma once

#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// The vesting value of one calendar year ("2027") or quarter ("2027 Q3"); money rounded to cents.
struct VestingTimelineBucket {
    QString label{};
    std::int64_t year = 0;
    std::optional<std::int64_t> quarter{}; // none for a yearly bucket
    MoneyAmount vestedValue{};
    MoneyAmount unvestedValue{};
    MoneyAmount estimatedTaxOnUnvested{};
    MoneyAmount estimatedNetUnvestedValue{};
    ShareQuantity totalShares{};

    [[nodiscard]] const QString& id() const { return label; }
    // Vested plus unvested, rounded to cents.
    [[nodiscard]] MoneyAmount totalValue() const { return (vestedValue + unvestedValue).roundedToCents(); }

    bool operator==(const VestingTimelineBucket&) const = default;
};

void PrintTo(const VestingTimelineBucket& bucket, std::ostream* out);

} // namespace ledra
