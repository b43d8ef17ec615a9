#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <ostream>

namespace ledra {

// The portfolio's value on one date of a value history; one point per date.
struct PortfolioHistoryPoint {
    LocalDate date{};
    MoneyAmount marketValue{};
    MoneyAmount costBasis{};
    MoneyAmount cashBalance{};
    MoneyAmount totalValue{}; // marketValue + cashBalance

    [[nodiscard]] QString id() const { return date.isoString(); }

    bool operator==(const PortfolioHistoryPoint&) const = default;
};

void PrintTo(const PortfolioHistoryPoint& point, std::ostream* out);

} // namespace ledra
