#pragma once

#include "Models/Investments/AssetClass.h"
#include "Models/Investments/SecurityType.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// A stock, fund, bond or index the vault knows of: a row of table `securities`, read and written
// whole. The symbol is unique within a vault; its clean-up belongs to the investment service.
struct Security {
    static constexpr const char* kTableName = "securities";

    // The column names, which are also the JSON keys, in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* symbol = "symbol";
        static constexpr const char* name = "name";
        static constexpr const char* securityType = "security_type";
        static constexpr const char* assetClass = "asset_class";
        static constexpr const char* currencyCode = "currency_code";
        static constexpr const char* isWatchlist = "is_watchlist";
        static constexpr const char* notes = "notes";
        static constexpr const char* createdAt = "created_at";
        static constexpr std::array<const char*, 9> all = {id,           symbol,      name,  securityType, assetClass,
                                                           currencyCode, isWatchlist, notes, createdAt};
    };

    QString id{};
    QString symbol{};
    QString name{};
    SecurityType securityType = SecurityType::stock;
    AssetClass assetClass = AssetClass::usEquity;
    QString currencyCode{};
    bool isWatchlist = false;
    std::optional<QString> notes{};
    QDateTime createdAt{};

    // The screens' initialiser: the symbol trimmed of white space and line ends and upper-cased
    // (" brk.b\n" becomes "BRK.B"), the name trimmed; every other field, the currency code
    // included, is kept as given. Reading a row or JSON applies no such rule.
    [[nodiscard]] static Security make(QString id, const QString& symbol, const QString& name,
                                       SecurityType securityType, AssetClass assetClass, QString currencyCode,
                                       bool isWatchlist, std::optional<QString> notes, QDateTime createdAt);

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored security could not be read." for a row it cannot read.
    [[nodiscard]] static Security fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<Security> fromJson(const QJsonObject& object);

    bool operator==(const Security&) const = default;
};

void PrintTo(const Security& security, std::ostream* out);

} // namespace ledra
