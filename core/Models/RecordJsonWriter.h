#pragma once

#include "Models/LocalDate.h"
#include "Models/MoneyAmount.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {

// Builds a record's JSON form under its column names: money as {"rawValue": n}, dates as
// {"year", "month", "day"}, instants as the stored timestamp text. An absent optional writes no key.
class RecordJsonWriter {
public:
    void put(const char* key, const QString& text);
    void put(const char* key, const std::optional<QString>& text);
    void put(const char* key, std::int64_t number);
    void put(const char* key, bool flag);
    void put(const char* key, MoneyAmount amount);
    void put(const char* key, const std::optional<MoneyAmount>& amount);
    void put(const char* key, const std::optional<double>& number);
    void put(const char* key, const LocalDate& date);
    void put(const char* key, const QDateTime& instant);
    void put(const char* key, const std::optional<QDateTime>& instant);
    // A string literal would otherwise be taken as a Boolean.
    void put(const char* key, const char* text) = delete;

    [[nodiscard]] QJsonObject object() const { return m_object; }

private:
    QJsonObject m_object;
};

} // namespace ledra
