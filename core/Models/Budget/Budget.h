#pragma once

#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <ostream>

namespace ledra {

// One calendar year's budget: a row of `budgets`, the container of that year's targets. The budget
// service creates at most one active budget a year and never changes it afterwards.
struct Budget {
    static constexpr const char* kTableName = "budgets";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* year = "year";
        static constexpr const char* isActive = "is_active";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 6> all = {id, name, year, isActive, createdAt, updatedAt};
    };

    QString id{};
    QString name{};
    std::int64_t year = 0;
    bool isActive = true;
    QDateTime createdAt{};
    QDateTime updatedAt{};

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored budget could not be read.".
    [[nodiscard]] static Budget fromRow(const SqlRow& row);

    bool operator==(const Budget&) const = default;
};

void PrintTo(const Budget& budget, std::ostream* out);

} // namespace ledra
