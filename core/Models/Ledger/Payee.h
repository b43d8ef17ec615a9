#pragma once

#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// A memorised payee: a row of table `payees`, one per comparison key, with the values a new
// transaction for that payee is pre-filled with. normalize() is the key by which payee names are
// compared everywhere.
struct Payee {
    static constexpr const char* kTableName = "payees";

    // The column names, which are also the JSON keys, in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* normalizedName = "normalized_name";
        static constexpr const char* defaultCategoryId = "default_category_id";
        static constexpr const char* defaultClassificationId = "default_classification_id";
        static constexpr const char* defaultAmount = "default_amount";
        static constexpr const char* defaultMemo = "default_memo";
        static constexpr const char* lastUsedAt = "last_used_at";
        static constexpr std::array<const char*, 8> all = {
            id,          name,      normalizedName, defaultCategoryId, defaultClassificationId, defaultAmount,
            defaultMemo, lastUsedAt};
    };

    QString id{};
    // As last typed, trimmed at both ends; inner white space is kept.
    QString name{};
    // Unique across the table.
    QString normalizedName{};
    std::optional<QString> defaultCategoryId{};
    std::optional<QString> defaultClassificationId{};
    std::optional<MoneyAmount> defaultAmount{};
    std::optional<QString> defaultMemo{};
    // Absent for a payee never used.
    std::optional<QDateTime> lastUsedAt{};

    Payee() = default;
    // Trims `name` at both ends and derives normalizedName from it; the rest is stored unchanged.
    Payee(QString id, const QString& name, std::optional<QString> defaultCategoryId,
          std::optional<QString> defaultClassificationId, std::optional<MoneyAmount> defaultAmount,
          std::optional<QString> defaultMemo, std::optional<QDateTime> lastUsedAt);

    // The comparison key: trimmed, each run of white space made one space, lower-cased without
    // regard to locale. White space alone gives the empty key, which callers treat as no payee.
    [[nodiscard]] static QString normalize(QStringView text);

    [[nodiscard]] SqlRow toRow() const;
    // Keeps the stored normalized_name rather than recomputing it. Throws DatabaseError "A stored
    // payee could not be read." for a row it cannot read.
    [[nodiscard]] static Payee fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<Payee> fromJson(const QJsonObject& object);

    bool operator==(const Payee&) const = default;
};

void PrintTo(const Payee& payee, std::ostream* out);

} // namespace ledra
