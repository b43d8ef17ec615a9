/*
 * Converts budget groups to their fixed texts and back.
 */
#include "Models/Budget/BudgetBucketGroup.h"

namespace ledra {

QString rawValue(BudgetBucketGroup group) {
    // Without a default case, compilers can warn when a new group has no text.
    switch (group) {
    case BudgetBucketGroup::fixedNeeds:
        return QStringLiteral("Fixed Essentials");
    case BudgetBucketGroup::everydayLiving:
        return QStringLiteral("Everyday Living");
    case BudgetBucketGroup::lifestyleWants:
        return QStringLiteral("Lifestyle & Fun");
    }
    return {};
}

std::optional<BudgetBucketGroup> parseBudgetBucketGroup(QStringView text) {
    // Comparing with rawValue keeps the texts in one place; case and spacing must match.
    for (const BudgetBucketGroup group : allBudgetBucketGroups())
        if (text == rawValue(group))
            return group;
    return std::nullopt;
}

} // namespace ledra
