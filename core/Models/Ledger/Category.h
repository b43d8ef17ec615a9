#pragma once

#include "Models/Ledger/CategoryKind.h"
#include "Persistence/SqlValue.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// A node of the two-level tree of income and expense categories: a row of table `categories`.
// Built plainly, with no trimming or defaults; names and sort order are the category service's.
struct Category {
    static constexpr const char* kTableName = "categories";

    // The column names, which are also the JSON keys, in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* parentId = "parent_id";
        static constexpr const char* kind = "kind";
        static constexpr const char* taxRelated = "tax_related";
        static constexpr const char* taxLineItem = "tax_line_item";
        static constexpr const char* isHidden = "is_hidden";
        static constexpr const char* sortOrder = "sort_order";
        static constexpr std::array<const char*, 8> all = {id,         name,        parentId, kind,
                                                           taxRelated, taxLineItem, isHidden, sortOrder};
    };

    QString id{};
    QString name{};
    // Absent for a top-level category.
    std::optional<QString> parentId{};
    CategoryKind kind = CategoryKind::expense;
    bool taxRelated = false;
    // The tax form line the category reports to, e.g. "W-2: Gross Pay".
    std::optional<QString> taxLineItem{};
    bool isHidden = false;
    // Position among siblings, ascending.
    std::int64_t sortOrder = 0;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored category could not be read." for a row it cannot read.
    [[nodiscard]] static Category fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<Category> fromJson(const QJsonObject& object);

    bool operator==(const Category&) const = default;
};

void PrintTo(const Category& category, std::ostream* out);

} // namespace ledra
