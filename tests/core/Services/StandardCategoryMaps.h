#pragma once

// The category look-ups a vault with the standard category tree hands the auto-categorisation
// engine. Each id is "id:" and the category's full name, so expectations read as names.

#include "Persistence/DefaultCategories.h"

#include <QHash>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ledra::testing {

struct CategoryMaps {
    QHash<QString, QString> byFull;
    QHash<QString, QString> byShort;
};

inline QString categoryId(const QString& fullName) { return QStringLiteral("id:") + fullName; }

inline CategoryMaps standardCategoryMaps() {
    CategoryMaps maps;
    for (const DefaultCategories::SeedGroup& group : DefaultCategories::standardGroups()) {
        maps.byFull.insert(group.name.toLower(), categoryId(group.name));
        maps.byShort.insert(group.name.toLower(), categoryId(group.name));
        for (const DefaultCategories::SeedSubcategory& sub : group.subcategories) {
            const QString fullName = group.name + QStringLiteral(" : ") + sub.name;
            maps.byFull.insert(fullName.toLower(), categoryId(fullName));
            // On a duplicate short name the first category in display order wins.
            if (!maps.byShort.contains(sub.name.toLower()))
                maps.byShort.insert(sub.name.toLower(), categoryId(fullName));
        }
    }
    return maps;
}

} // namespace ledra::testing
