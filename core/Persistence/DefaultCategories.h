#pragma once

#include <QString>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

namespace ledra::DefaultCategories {

// The two kinds of category, stored as the case name ("income", "expense").
enum class SeedKind { income, expense };

[[nodiscard]] QString storedText(SeedKind kind);

struct SeedSubcategory {
    QString name;
    bool taxRelated = false;
    std::optional<QString> taxLineItem;

    bool operator==(const SeedSubcategory&) const = default;
};

// One top-level group of the tree a new vault starts with; every subcategory takes its kind.
struct SeedGroup {
    QString name;
    SeedKind kind = SeedKind::expense;
    bool taxRelated = false;
    std::optional<QString> taxLineItem;
    std::vector<SeedSubcategory> subcategories;

    bool operator==(const SeedGroup&) const = default;
};

// One row of the `categories` table as the first migration inserts it.
struct SeedCategory {
    QString id;
    QString name;
    std::optional<QString> parentId;
    SeedKind kind = SeedKind::expense;
    bool taxRelated = false;
    std::optional<QString> taxLineItem;
    bool isHidden = false;
    std::int64_t sortOrder = 0;

    bool operator==(const SeedCategory&) const = default;
};

// The 23 groups in display order; built once on first use and never changed.
[[nodiscard]] const std::vector<SeedGroup>& standardGroups();

// The whole tree as rows with fresh ids: each group (sort order its position times 10) followed at
// once by its subcategories (sort order their position within the group times 10).
[[nodiscard]] std::vector<SeedCategory> makeSeedCategories();

void PrintTo(const SeedSubcategory& value, std::ostream* os);
void PrintTo(const SeedGroup& value, std::ostream* os);
void PrintTo(const SeedCategory& value, std::ostream* os);

} // namespace ledra::DefaultCategories
