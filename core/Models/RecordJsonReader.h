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

// Reads the fields of a record's JSON form. A required key that is missing or of the wrong form,
// or an optional key that is present with the wrong form, marks the whole object as unreadable;
// the caller checks ok() once at the end and gives no value. An optional key holding null counts
// as absent.
class RecordJsonReader {
public:
    explicit RecordJsonReader(const QJsonObject& object) : m_object(object) {}

    [[nodiscard]] bool ok() const { return !m_failed; }

    [[nodiscard]] QString text(const char* key);
    [[nodiscard]] std::optional<QString> optionalText(const char* key);
    [[nodiscard]] std::int64_t integer(const char* key);
    [[nodiscard]] std::optional<std::int64_t> optionalInteger(const char* key);
    [[nodiscard]] bool boolean(const char* key);
    [[nodiscard]] double real(const char* key);
    [[nodiscard]] MoneyAmount money(const char* key);
    [[nodiscard]] LocalDate date(const char* key);
    [[nodiscard]] QDateTime timestamp(const char* key);
    [[nodiscard]] QJsonArray array(const char* key);

    template <typename E>
    [[nodiscard]] E enumeration(const char* key, std::optional<E> (*parse)(QStringView)) {
        const QString name = text(key);
        if (const auto value = parse(name)) return *value;
        m_failed = true;
        return E{};
    }

    // For a nested value that the caller decoded itself.
    void markFailed() { m_failed = true; }

private:
    [[nodiscard]] QJsonValue value(const char* key) const;
    [[nodiscard]] bool present(const char* key) const;

    const QJsonObject& m_object;
    bool m_failed = false;
};

} // namespace ledra
