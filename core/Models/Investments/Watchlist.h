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

// A named list of followed securities, a row of `watchlists`, listed by sort order, then creation.
struct Watchlist {
    static constexpr const char* kTableName = "watchlists";
    // The id of the row the vault starts with; the default list of a vault is the first in list
    // order, which need not be this row.
    static constexpr const char* kDefaultId = "watchlist_default";
    static constexpr const char* kDefaultName = "Default Watchlist";
    static constexpr const char* kDefaultNotes = "Primary tracked symbols";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* notes = "notes";
        static constexpr const char* sortOrder = "sort_order";
        static constexpr const char* createdAt = "created_at";
        static constexpr std::array<const char*, 5> all = {id, name, notes, sortOrder, createdAt};
    };

    QString id{};
    QString name{};
    std::optional<QString> notes{};
    std::int64_t sortOrder = 0;
    QDateTime createdAt{};

    // The screens' initialiser: the name trimmed of white space and line ends, the rest as given.
    [[nodiscard]] static Watchlist make(QString id, const QString& name, std::optional<QString> notes,
                                        std::int64_t sortOrder, QDateTime createdAt);
    // The default watchlist's row, created at `createdAt`.
    [[nodiscard]] static Watchlist makeDefault(QDateTime createdAt);

    [[nodiscard]] SqlRow toRow() const;
    [[nodiscard]] static Watchlist fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<Watchlist> fromJson(const QJsonObject& object);

    bool operator==(const Watchlist&) const = default;
};

void PrintTo(const Watchlist& watchlist, std::ostream* out);

} // namespace ledra
