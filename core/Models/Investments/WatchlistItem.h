#pragma once

#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// One security on one watchlist, a row of `watchlist_items`; a security is at most once on a list.
struct WatchlistItem {
    static constexpr const char* kTableName = "watchlist_items";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* watchlistId = "watchlist_id";
        static constexpr const char* securityId = "security_id";
        static constexpr const char* sortOrder = "sort_order";
        static constexpr const char* createdAt = "created_at";
        static constexpr std::array<const char*, 5> all = {id, watchlistId, securityId, sortOrder, createdAt};
    };

    QString id{};
    QString watchlistId{};
    QString securityId{};
    // Order of addition within the list; the entries themselves are shown by symbol.
    std::int64_t sortOrder = 0;
    QDateTime createdAt{};

    [[nodiscard]] SqlRow toRow() const;
    [[nodiscard]] static WatchlistItem fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<WatchlistItem> fromJson(const QJsonObject& object);

    bool operator==(const WatchlistItem&) const = default;
};

void PrintTo(const WatchlistItem& item, std::ostream* out);

} // namespace ledra
