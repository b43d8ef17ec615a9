#pragma once

#include "Models/Values/MoneyAmount.h"
#include "Models/Wizards/BudgetWizardCategoryRow.h"

#include <vector>

namespace ledra {

// The budget builder's working value: the monthly take-home income the budget is built on and one
// row per matched spending template, in template order.
struct BudgetWizardProposal {
    MoneyAmount monthlyNetIncome{};
    MoneyAmount detectedHistoricalMonthlyIncome{};
    // Whether the look-back window held categorised spending.
    bool usedHistoryBaseline = false;
    std::vector<BudgetWizardCategoryRow> rows{};

    bool operator==(const BudgetWizardProposal&) const = default;
};

} // namespace ledra
