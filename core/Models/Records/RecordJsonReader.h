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
#include <vector>

namespace ledra {

// Typed reads of a record's JSON form for its fromJson. A required key that is missing or of the
// wrong kind marks the document as unreadable and yields a placeholder, so fromJson reads every
// field in order and then answers none when ok() is false. An optional key may be missing or
// null; present, it must be readable.
class RecordJsonReader {
public:
    explicit RecordJsonReader(const QJsonObject& object) : m_object(object) {}

    [[nodiscard]] QString text(const char* key);
    [[nodiscard]] std::optional<QString> optionalText(const char* key);
    // A JSON number holding a whole value.
    [[nodiscard]] std::int64_t integer(const char* key);
    [[nodiscard]] std::optional<std::int64_t> optionalInteger(const char* key);
    [[nodiscard]] bool boolean(const char* key);
    // {"rawValue": n}.
    [[nodiscard]] MoneyAmount money(const char* key);
    [[nodiscard]] std::optional<MoneyAmount> optionalMoney(const char* key);
    // {"rawValue": n}.
    [[nodiscard]] ShareQuantity shares(const char* key);
    // A finite JSON number.
    [[nodiscard]] double real(const char* key);
    // A JSON number from 0 to 100, a share of a whole in percent.
    [[nodiscard]] double percent(const char* key);
    [[nodiscard]] std::optional<double> optionalReal(const char* key);
    // {"year": y, "month": m, "day": d}.
    [[nodiscard]] LocalDate date(const char* key);
    [[nodiscard]] std::optional<LocalDate> optionalDate(const char* key);
    // The stored timestamp text.
    [[nodiscard]] QDateTime timestamp(const char* key);
    [[nodiscard]] std::optional<QDateTime> optionalTimestamp(const char* key);

    template <typename E>
    [[nodiscard]] E enumeration(const char* key, std::optional<E> (*parse)(QStringView)) {
        if (const std::optional<E> value = parse(text(key))) return *value;
        m_ok = false;
        return E{};
    }

    // A required array of objects, each decoded by `decode`. One element that is not an object or
    // does not decode makes the whole document unreadable.
    template <typename T>
    [[nodiscard]] std::vector<T> list(const char* key, std::optional<T> (*decode)(const QJsonObject&)) {
        const std::optional<QJsonValue> value = present(key);
        if (value && value->isArray()) {
            if (std::optional<std::vector<T>> items = decodeAll(value->toArray(), decode))
                return *std::move(items);
        }
        m_ok = false;
        return {};
    }

    // All of `array` decoded by `decode`, in order, or none when any element is not an object or
    // does not decode: a list that silently lost some of its elements would be wrong, not shorter.
    template <typename T>
    [[nodiscard]] static std::optional<std::vector<T>>
    decodeAll(const QJsonArray& array, std::optional<T> (*decode)(const QJsonObject&)) {
        std::vector<T> items;
        items.reserve(static_cast<std::size_t>(array.size()));
        for (const QJsonValue& element : array) {
            std::optional<T> item = element.isObject() ? decode(element.toObject()) : std::nullopt;
            if (!item) return std::nullopt;
            items.push_back(*std::move(item));
        }
        return items;
    }

    [[nodiscard]] bool ok() const { return m_ok; }

private:
    // The value under `key`, or none when it is missing or null.
    [[nodiscard]] std::optional<QJsonValue> present(const char* key) const;
    [[nodiscard]] std::optional<QString> readText(const QJsonValue& value);

    const QJsonObject& m_object;
    bool m_ok = true;
};

} // namespace ledra
