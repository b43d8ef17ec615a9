/*
 * Joins a category's name to its parent's for display, so Fuel under Car reads "Car : Fuel", and
 * prints the item as text.
 */
#include "Models/CategoryDisplayItem.h"

#include "Models/RecordPrinter.h"

namespace ledra {

QString CategoryDisplayItem::fullName() const {
    if (!parentName) return category.name;
    return *parentName + QStringLiteral(" : ") + category.name;
}

void PrintTo(const CategoryDisplayItem& item, std::ostream* out) {
    RecordPrinter(out, "CategoryDisplayItem")
        .custom("category", [&](std::ostream* o) { PrintTo(item.category, o); })
        .field("parentName", item.parentName);
}

} // namespace ledra
