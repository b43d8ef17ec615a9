#pragma once

#include "Models/Planners/SavingsGoal.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace ledra {

// One point of a goal's projection: year 0 is the start, later points the elapsed years rounded up.
struct GoalProjectionPoint {
    std::int64_t yearIndex = 0;
    LocalDate date{};
    MoneyAmount nominalBalance{};
    MoneyAmount inflationAdjustedBalance{};

    bool operator==(const GoalProjectionPoint&) const = default;
};

// A goal projected month by month to its target date, in nominal and in today's money.
struct GoalProjectionSummary {
    SavingsGoal goal{};
    MoneyAmount effectiveCurrentSaved{};
    MoneyAmount projectedNominalAtTarget{};
    MoneyAmount projectedRealAtTarget{};
    MoneyAmount surplusOrShortfallReal{};
    MoneyAmount requiredMonthlyContribution{};
    // 0 to 100.
    double progressPercent = 0;
    std::vector<GoalProjectionPoint> points{};

    [[nodiscard]] const QString& id() const { return goal.id; }
    [[nodiscard]] bool isOnTrack() const { return !surplusOrShortfallReal.isNegative(); }

    bool operator==(const GoalProjectionSummary&) const = default;
};

void PrintTo(const GoalProjectionPoint& point, std::ostream* out);
void PrintTo(const GoalProjectionSummary& summary, std::ostream* out);

} // namespace ledra
