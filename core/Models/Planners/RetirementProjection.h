#pragma once

#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace ledra {

// One year of the simple retirement projection, identified by age.
struct RetirementProjectionPoint {
    std::int64_t age = 0;
    std::int64_t year = 0;
    MoneyAmount nominalBalance{};
    MoneyAmount realBalance{};
    bool isRetired = false;

    bool operator==(const RetirementProjectionPoint&) const = default;
};

// The simple retirement projection: the nest egg at retirement, how long the money lasts, and one
// point a year from the current age on.
struct RetirementProjectionSummary {
    MoneyAmount nestEggAtRetirementNominal{};
    MoneyAmount nestEggAtRetirementReal{};
    MoneyAmount endingBalanceReal{};
    std::int64_t fundsLastThroughAge = 0;
    bool isOnTrack = false;
    std::vector<RetirementProjectionPoint> points{};

    bool operator==(const RetirementProjectionSummary&) const = default;
};

void PrintTo(const RetirementProjectionPoint& point, std::ostream* out);
void PrintTo(const RetirementProjectionSummary& summary, std::ostream* out);

} // namespace ledra
