#pragma once

#include "Models/Investments/AssetClass.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <ostream>

namespace ledra {

// The part of a portfolio in one asset class; the cash slice also holds the positive cash balance.
struct AssetAllocationSlice {
    AssetClass assetClass = AssetClass::usEquity;
    MoneyAmount marketValue{};
    double percentage = 0; // of the sum of all slices

    [[nodiscard]] QString id() const { return caseName(assetClass); }

    bool operator==(const AssetAllocationSlice&) const = default;
};

void PrintTo(const AssetAllocationSlice& slice, std::ostream* out);

} // namespace ledra
