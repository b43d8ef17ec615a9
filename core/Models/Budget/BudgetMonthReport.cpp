/*
 * Works out how far a budget line has come towards its target, and prints progress lines and month
 * reports as text.
 */
#include "Models/Budget/BudgetMonthReport.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

double BudgetCategoryProgress::progressRatio() const {
    // This keeps a zero target out of the division. Spending 20 against no target gives 1.5, which
    // is above 1 and so reads as past the target.
    if (!effectiveTarget.isPositive())
        return actualAmount.isPositive() ? 1.5 : 0.0;
    // Both are raw counts of the same unit, so their quotient is the quotient of the decimal values.
    return static_cast<double>(actualAmount.rawValue()) / static_cast<double>(effectiveTarget.rawValue());
}

void PrintTo(const BudgetCategoryProgress& line, std::ostream* out) {
    // The item and the kind are left out, so lines that differ only there print alike.
    RecordPrinter(out, "BudgetCategoryProgress")
        .field("categoryName", line.categoryName)
        .field("baseTarget", line.baseTarget)
        .field("rolloverCarryIn", line.rolloverCarryIn)
        .field("effectiveTarget", line.effectiveTarget)
        .field("actualAmount", line.actualAmount)
        .field("ytdBudgeted", line.ytdBudgeted)
        .field("ytdActual", line.ytdActual);
}

void PrintTo(const BudgetMonthReport& r, std::ostream* out) {
    // The lines appear only as counts; print the entries themselves to see which one differs.
    RecordPrinter(out, "BudgetMonthReport")
        .field("year", r.year)
        .field("month", static_cast<std::int64_t>(r.month))
        .field("incomeLines", static_cast<std::int64_t>(r.incomeItems.size()))
        .field("expenseLines", static_cast<std::int64_t>(r.expenseItems.size()))
        .field("unbudgetedSpending", r.unbudgetedSpending)
        .field("plannedIncome", r.plannedIncome)
        .field("actualIncome", r.actualIncome)
        .field("plannedExpenses", r.plannedExpenses)
        .field("actualExpenses", r.actualExpenses);
}

} // namespace ledra
