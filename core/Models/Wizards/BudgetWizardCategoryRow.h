#pragma once

#include "Models/Budget/BudgetBucketGroup.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

namespace ledra {

// One proposed budget line of the budget builder: an expense category with its suggested monthly
// amount; not stored until the proposal is applied.
struct BudgetWizardCategoryRow {
    QString categoryId{};
    // "Parent : Child", or the own name of a top-level category.
    QString categoryName{};
    BudgetBucketGroup bucket = BudgetBucketGroup::fixedNeeds;
    bool include = true;
    MoneyAmount suggestedMonthlyAmount{};
    // Zero without history in the look-back window.
    MoneyAmount historicalMonthlyAverage{};
    bool rolloverEnabled = false;

    bool operator==(const BudgetWizardCategoryRow&) const = default;
};

} // namespace ledra
