#pragma once

#include "Models/LocalDate.h"
#include "Models/MoneyAmount.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {

// Builds a record's JSON form: absent optional values are left out, money and dates take their own
// JSON forms and instants the stored timestamp text. Each kind of value has its own name so a
// literal can never pick the wrong overload.
class RecordJsonWriter {
public:
    void text(const char* key, const QString& value);
    void text(const char* key, const std::optional<QString>& value);
    void integer(const char* key, std::int64_t value);
    void integer(const char* key, const std::optional<std::int64_t>& value);
    void boolean(const char* key, bool value);
    void real(const char* key, double value);
    void money(const char* key, MoneyAmount value);
    void date(const char* key, const LocalDate& value);
    void timestamp(const char* key, const QDateTime& value);
    void array(const char* key, const QJsonArray& value);

    [[nodiscard]] QJsonObject object() && { return std::move(m_object); }

private:
    QJsonObject m_object;
};

} // namespace ledra
