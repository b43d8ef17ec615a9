/*
 * Maps category names to ids through two hashes filled in one pass, so later category changes stay
 * unseen until build runs again.
 */
#include "Services/Import/ImportCategoryLookup.h"

#include "Models/Ledger/CategoryDisplayItem.h"
#include "Services/Ledger/CategoryService.h"

namespace ledra {

ImportCategoryLookup ImportCategoryLookup::build(Connection& connection) {
    ImportCategoryLookup lookup;
    for (const CategoryDisplayItem& item : CategoryService::buildDisplayItems(connection, false)) {
        const QString fullName = item.fullName().toLower();
        if (!lookup.m_byFullName.contains(fullName))
            lookup.m_byFullName.insert(fullName, item.category.id);
        const QString ownName = item.category.name.toLower();
        // QHash::insert replaces an existing value, so without this check "food : other" then
        // "travel : other" would leave "other" on the travel category.
        if (!lookup.m_byShortName.contains(ownName))
            lookup.m_byShortName.insert(ownName, item.category.id);
    }
    return lookup;
}

// Keys are matched case-sensitively, so "Groceries" misses the key "groceries".
std::optional<QString> ImportCategoryLookup::resolve(const QString& lowerCasedName) const {
    if (const auto full = m_byFullName.constFind(lowerCasedName); full != m_byFullName.cend())
        return full.value();
    if (const auto own = m_byShortName.constFind(lowerCasedName); own != m_byShortName.cend())
        return own.value();
    return std::nullopt;
}

} // namespace ledra
