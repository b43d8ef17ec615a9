#pragma once

#include "Persistence/SqlValue.h"

#include <QString>

#include <array>
#include <cstdint>
#include <ostream>

namespace ledra {

// A news feed the user subscribes to: a row of `rss_feeds`, its address unique among feeds.
struct RSSFeedSource {
    static constexpr const char* kTableName = "rss_feeds";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* title = "title";
        static constexpr const char* url = "url";
        static constexpr const char* categoryTag = "category_tag";
        static constexpr const char* isEnabled = "is_enabled";
        static constexpr const char* sortOrder = "sort_order";
        static constexpr std::array<const char*, 6> all = {id, title, url, categoryTag, isEnabled, sortOrder};
    };

    QString id{};
    QString title{};
    QString url{};
    QString categoryTag{};
    bool isEnabled = true;
    std::int64_t sortOrder = 0;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored news feed could not be read.".
    [[nodiscard]] static RSSFeedSource fromRow(const SqlRow& row);

    bool operator==(const RSSFeedSource&) const = default;
};

void PrintTo(const RSSFeedSource& feed, std::ostream* out);

} // namespace ledra
