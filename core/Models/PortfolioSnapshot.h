#pragma once

#include "Models/MoneyAmount.h"

#include <ostream>

namespace ledra {

// The evaluation of an investment account's holdings as of one day; not stored.
struct PortfolioSnapshot {
    // What the open holdings are worth on the day, without the account's cash.
    MoneyAmount totalMarketValue{};

    bool operator==(const PortfolioSnapshot&) const = default;
};

void PrintTo(const PortfolioSnapshot& snapshot, std::ostream* out);

} // namespace ledra
