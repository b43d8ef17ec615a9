#pragma once

#include "Models/Ledger/Category.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// A category as the program shows it, with its parent's name; not stored. fullName() is the one
// label used wherever a category is shown, matched against imported text, exported or named in a
// rule.
struct CategoryDisplayItem {
    Category category{};
    // Absent for a top-level category and for one whose parent was not among the categories read.
    std::optional<QString> parentName{};

    // Display items are keyed like their categories.
    [[nodiscard]] const QString& id() const { return category.id; }
    // A present parent name counts even when it is empty.
    [[nodiscard]] bool isSubcategory() const { return parentName.has_value(); }
    // "Food : Groceries" for a subcategory; the category's own name otherwise.
    [[nodiscard]] QString fullName() const { return fullName(parentName, category.name); }
    [[nodiscard]] static QString fullName(const std::optional<QString>& parentName, const QString& name);

    bool operator==(const CategoryDisplayItem&) const = default;
};

void PrintTo(const CategoryDisplayItem& item, std::ostream* out);

} // namespace ledra
