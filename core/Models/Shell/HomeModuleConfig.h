#pragma once

#include "Models/Shell/HomeModuleKey.h"
#include "Persistence/SqlValue.h"

#include <QString>

#include <array>
#include <cstdint>
#include <ostream>

namespace ledra {

// Whether one home dashboard module is shown and where: a row of `home_modules`, one per key.
struct HomeModuleConfig {
    static constexpr const char* kTableName = "home_modules";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* moduleKey = "module_key";
        static constexpr const char* isEnabled = "is_enabled";
        static constexpr const char* sortOrder = "sort_order";
        static constexpr std::array<const char*, 4> all = {id, moduleKey, isEnabled, sortOrder};
    };

    QString id{};
    HomeModuleKey moduleKey = HomeModuleKey::kpiStrip;
    bool isEnabled = true;
    // Ascending.
    std::int64_t sortOrder = 0;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored home dashboard module could not be read." (an unknown key).
    [[nodiscard]] static HomeModuleConfig fromRow(const SqlRow& row);

    bool operator==(const HomeModuleConfig&) const = default;
};

void PrintTo(const HomeModuleConfig& config, std::ostream* out);

} // namespace ledra
