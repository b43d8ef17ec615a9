#pragma once

#include <QString>

#include <array>
#include <optional>

namespace ledra {

// The three groups the budget builder sorts its rows into, in the order it shows them.
enum class BudgetBucketGroup {
    fixedNeeds,
    everydayLiving,
    lifestyleWants,
};

[[nodiscard]] constexpr std::array<BudgetBucketGroup, 3> allBudgetBucketGroups() {
    return {BudgetBucketGroup::fixedNeeds, BudgetBucketGroup::everydayLiving, BudgetBucketGroup::lifestyleWants};
}

// "Fixed Essentials", "Everyday Living", "Lifestyle & Fun".
[[nodiscard]] QString rawValue(BudgetBucketGroup group);
// Exactly one of the three texts of rawValue; none for any other.
[[nodiscard]] std::optional<BudgetBucketGroup> parseBudgetBucketGroup(QStringView text);

} // namespace ledra
