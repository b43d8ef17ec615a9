#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <ostream>
#include <vector>

namespace ledra {

// One dated money movement of the forecast: an occurrence, the weekly allowance or estimated
// interest. `runningBalanceAfter` is the projected total of the chosen accounts right after it.
struct CashFlowEvent {
    QString id{};
    // The series id, or "allowance" / "estimated_apy" for events that come from no series.
    QString seriesId{};
    LocalDate date{};
    QString title{};
    QString accountName{};
    MoneyAmount amount{};
    MoneyAmount runningBalanceAfter{};
    bool isEstimatedInterest = false;

    bool operator==(const CashFlowEvent&) const = default;
};

// One day of the forecast: the balance at its end, the sum of its events, and the events in the
// order applied.
struct CashFlowPoint {
    LocalDate date{};
    MoneyAmount projectedBalance{};
    MoneyAmount dailyDelta{};
    std::vector<CashFlowEvent> events{};

    // The date as "YYYY-MM-DD".
    [[nodiscard]] QString id() const { return date.isoString(); }

    bool operator==(const CashFlowPoint&) const = default;
};

// The day-by-day projection of the combined balance of chosen accounts. One point per day from
// startDate through endDate; each point's balance is the previous one's plus its delta, and
// `events` is the points' events in order.
struct CashFlowForecast {
    LocalDate startDate{};
    LocalDate endDate{};
    MoneyAmount startingBalance{};
    MoneyAmount endingBalance{};
    // The lowest end-of-day balance, or the starting balance when no day goes lower, and the first
    // day it is reached.
    MoneyAmount lowestBalance{};
    LocalDate lowestBalanceDate{};
    MoneyAmount warningThreshold{};
    MoneyAmount totalProjectedInterest{};
    std::vector<CashFlowPoint> points{};
    std::vector<CashFlowEvent> events{};

    // Strictly below the threshold; reaching it exactly is no warning.
    [[nodiscard]] bool hasLowBalanceWarning() const { return lowestBalance < warningThreshold; }

    bool operator==(const CashFlowForecast&) const = default;
};

void PrintTo(const CashFlowEvent& event, std::ostream* out);
void PrintTo(const CashFlowPoint& point, std::ostream* out);
void PrintTo(const CashFlowForecast& forecast, std::ostream* out);

} // namespace ledra
