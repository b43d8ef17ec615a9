#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// One dated price of one security, a row of `security_prices`: at most one per security and day.
// `source` tells who wrote it ("manual", "transaction", "csv", "statement", "yahoo", "vest",
// "espp"); any other text is kept as it is.
struct SecurityPrice {
    static constexpr const char* kTableName = "security_prices";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* securityId = "security_id";
        static constexpr const char* date = "date";
        static constexpr const char* price = "price";
        static constexpr const char* source = "source";
        static constexpr std::array<const char*, 5> all = {id, securityId, date, price, source};
    };

    QString id{};
    QString securityId{};
    LocalDate date{};
    MoneyAmount price{};
    QString source{};

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored security price could not be read." for a row it cannot read.
    [[nodiscard]] static SecurityPrice fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<SecurityPrice> fromJson(const QJsonObject& object);

    bool operator==(const SecurityPrice&) const = default;
};

void PrintTo(const SecurityPrice& price, std::ostream* out);

} // namespace ledra
