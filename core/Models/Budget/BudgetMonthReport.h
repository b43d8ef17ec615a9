#pragma once

#include "Models/Budget/Budget.h"
#include "Models/Budget/BudgetItem.h"
#include "Models/Ledger/CategoryKind.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <ostream>
#include <vector>

namespace ledra {

// One budget line of one month, computed by the budget service and never stored.
struct BudgetCategoryProgress {
    BudgetItem item{};
    QString categoryName{};
    CategoryKind kind = CategoryKind::expense;
    MoneyAmount baseTarget{};
    // Signed carry from the earlier months of the year; zero unless rollover applies.
    MoneyAmount rolloverCarryIn{};
    // baseTarget plus the carry, never below zero.
    MoneyAmount effectiveTarget{};
    // Activity (a sum of magnitudes, never negative) in the month and from January 1 through it.
    MoneyAmount actualAmount{};
    MoneyAmount ytdBudgeted{};
    MoneyAmount ytdActual{};

    [[nodiscard]] const QString& id() const { return item.id; }
    // Negative when over the target.
    [[nodiscard]] MoneyAmount remaining() const { return effectiveTarget - actualAmount; }
    // Only expense lines can be over; reaching the target exactly is not.
    [[nodiscard]] bool isOverBudget() const {
        return kind == CategoryKind::expense && actualAmount > effectiveTarget;
    }
    // actual / target, uncapped; with no target 1.5 once anything happened, else 0.
    [[nodiscard]] double progressRatio() const;

    bool operator==(const BudgetCategoryProgress&) const = default;
};

// A budget's month: its income and expense lines, the spending no target covers, and the totals.
struct BudgetMonthReport {
    Budget budget{};
    std::int64_t year = 0;
    int month = 1;
    std::vector<BudgetCategoryProgress> incomeItems{};
    std::vector<BudgetCategoryProgress> expenseItems{};
    MoneyAmount unbudgetedSpending{};
    MoneyAmount plannedIncome{};
    MoneyAmount actualIncome{};
    MoneyAmount plannedExpenses{};
    MoneyAmount actualExpenses{};

    [[nodiscard]] MoneyAmount plannedNetSavings() const { return plannedIncome - plannedExpenses; }
    [[nodiscard]] MoneyAmount totalActualSpending() const { return actualExpenses + unbudgetedSpending; }
    [[nodiscard]] MoneyAmount actualNetSavings() const { return actualIncome - totalActualSpending(); }

    bool operator==(const BudgetMonthReport&) const = default;
};

void PrintTo(const BudgetCategoryProgress& line, std::ostream* out);
void PrintTo(const BudgetMonthReport& report, std::ostream* out);

} // namespace ledra
