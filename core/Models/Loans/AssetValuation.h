#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// One market value of an asset account (a home, a car) on one date: a row of `asset_valuations`.
// A valuation history is read oldest first, by date and then creation time, so its last entry is
// the current value.
struct AssetValuation {
    static constexpr const char* kTableName = "asset_valuations";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* accountId = "account_id";
        static constexpr const char* valuationDate = "valuation_date";
        static constexpr const char* marketValue = "market_value";
        static constexpr const char* source = "source";
        static constexpr const char* notes = "notes";
        static constexpr const char* createdAt = "created_at";
        static constexpr std::array<const char*, 7> all = {id,     accountId, valuationDate, marketValue,
                                                           source, notes,     createdAt};
    };

    QString id{};
    QString accountId{};
    LocalDate valuationDate{};
    // Positive.
    MoneyAmount marketValue{};
    std::optional<QString> source{};
    std::optional<QString> notes{};
    QDateTime createdAt{};

    // The market value as its magnitude; a blank source or note becomes none.
    [[nodiscard]] AssetValuation normalized() const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored asset valuation could not be read." for a row it cannot read.
    [[nodiscard]] static AssetValuation fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<AssetValuation> fromJson(const QJsonObject& object);

    bool operator==(const AssetValuation&) const = default;
};

void PrintTo(const AssetValuation& valuation, std::ostream* out);

} // namespace ledra
