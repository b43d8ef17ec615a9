#pragma once

#include <QJsonValue>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace ledra {

// A calendar day without time of day or zone. The plain constructor takes any values; only the
// text reader checks ranges. Text and database form: "YYYY-MM-DD".
struct LocalDate {
    std::int64_t year = 2000;
    std::int64_t month = 1;
    std::int64_t day = 1;

    constexpr LocalDate() = default;
    constexpr LocalDate(std::int64_t y, std::int64_t m, std::int64_t d) : year(y), month(m), day(d) {}

    // "2024-03-07"; pieces split at "-" with empty pieces dropped; month 1-12, day 1-31.
    [[nodiscard]] static std::optional<LocalDate> fromIsoString(QStringView text);
    [[nodiscard]] QString isoString() const;

    // JSON form {"year": y, "month": m, "day": d}; decoding needs all three as integers.
    [[nodiscard]] QJsonValue toJson() const;
    [[nodiscard]] static std::optional<LocalDate> fromJson(const QJsonValue& value);

    constexpr auto operator<=>(const LocalDate&) const = default;
};

} // namespace ledra
