#pragma once

#include "Persistence/SqlValue.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// A node of the tree beside the categories, shown to the user as a tag: a row of table
// `classifications`. Built plainly; trimming and sort order are the category service's.
struct Classification {
    static constexpr const char* kTableName = "classifications";

    // The column names, which are also the JSON keys, in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* parentId = "parent_id";
        static constexpr const char* sortOrder = "sort_order";
        static constexpr std::array<const char*, 4> all = {id, name, parentId, sortOrder};
    };

    QString id{};
    QString name{};
    // Absent at the top of the tree.
    std::optional<QString> parentId{};
    // List position, ascending.
    std::int64_t sortOrder = 0;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored tag could not be read." for a row it cannot read.
    [[nodiscard]] static Classification fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<Classification> fromJson(const QJsonObject& object);

    bool operator==(const Classification&) const = default;
};

void PrintTo(const Classification& classification, std::ostream* out);

} // namespace ledra
