/*
 * Builds the label under which a category is shown and prints the item for diagnostics.
 */
#include "Models/Ledger/CategoryDisplayItem.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

QString CategoryDisplayItem::fullName(const std::optional<QString>& parentName, const QString& name) {
    // Only an absent parent gives the bare name; an empty parent name with "Groceries" gives " :
    // Groceries".
    if (!parentName)
        return name;
    return *parentName + QStringLiteral(" : ") + name;
}

void PrintTo(const CategoryDisplayItem& item, std::ostream* out) {
    RecordPrinter(out, "CategoryDisplayItem")
        .custom("category", [&](std::ostream* o) { PrintTo(item.category, o); })
        .field("parentName", item.parentName);
}

} // namespace ledra
