#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {

// Builds a record's JSON form: money as {"rawValue": n}, dates as {"year", "month", "day"},
// instants as the stored timestamp text. An absent optional writes no key. The overloads match
// RecordRowWriter's, so one field list (a template over the writer) writes both forms.
class RecordJsonWriter {
public:
    void put(const char* key, const QString& text);
    void put(const char* key, const std::optional<QString>& text);
    void put(const char* key, std::int64_t number);
    void put(const char* key, const std::optional<std::int64_t>& number);
    void put(const char* key, bool flag);
    void put(const char* key, MoneyAmount amount);
    void put(const char* key, const std::optional<MoneyAmount>& amount);
    void put(const char* key, ShareQuantity shares);
    void put(const char* key, double number);
    void put(const char* key, const std::optional<double>& number);
    void put(const char* key, const LocalDate& date);
    void put(const char* key, const std::optional<LocalDate>& date);
    void put(const char* key, const QDateTime& instant);
    void put(const char* key, const std::optional<QDateTime>& instant);
    // A list of nested values, such as the JSON forms of split lines.
    void put(const char* key, const QJsonArray& array);
    // A string literal would otherwise be taken as a Boolean.
    void put(const char* key, const char* text) = delete;

    [[nodiscard]] QJsonObject object() const { return m_object; }

private:
    QJsonObject m_object;
};

} // namespace ledra
