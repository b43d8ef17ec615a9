#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <ostream>
#include <type_traits>

namespace ledra {

// Writes a record as `Name{field: value, ...}` for the PrintTo functions, so a failing test shows
// which field differs. Text is quoted, money shows its currency text and raw count, an absent
// optional prints as "none". The closing brace is written when the printer goes out of scope.
class RecordPrinter {
public:
    RecordPrinter(std::ostream* out, const char* typeName);
    ~RecordPrinter();
    RecordPrinter(const RecordPrinter&) = delete;
    RecordPrinter& operator=(const RecordPrinter&) = delete;

    RecordPrinter& field(const char* name, const QString& text);
    RecordPrinter& field(const char* name, const std::optional<QString>& text);
    RecordPrinter& field(const char* name, std::int64_t number);
    RecordPrinter& field(const char* name, const std::optional<std::int64_t>& number);
    RecordPrinter& field(const char* name, bool flag);
    RecordPrinter& field(const char* name, MoneyAmount amount);
    RecordPrinter& field(const char* name, const std::optional<MoneyAmount>& amount);
    RecordPrinter& field(const char* name, ShareQuantity shares);
    RecordPrinter& field(const char* name, double number);
    RecordPrinter& field(const char* name, const std::optional<double>& number);
    RecordPrinter& field(const char* name, const LocalDate& date);
    RecordPrinter& field(const char* name, const std::optional<LocalDate>& date);
    RecordPrinter& field(const char* name, const QDateTime& instant);
    RecordPrinter& field(const char* name, const std::optional<QDateTime>& instant);
    RecordPrinter& field(const char* name, const char* text) = delete;

    // A field whose value prints itself, such as a nested record or an enumeration.
    template <typename PrintValue> RecordPrinter& custom(const char* name, PrintValue&& printValue) {
        label(name);
        printValue(m_out);
        return *this;
    }

    // A list of records (printed through their PrintTo) or of texts.
    template <typename Container> RecordPrinter& list(const char* name, const Container& items) {
        label(name);
        *m_out << '[';
        bool first = true;
        for (const auto& item : items) {
            if (!first) *m_out << ", ";
            first = false;
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, QString>)
                *m_out << '"' << item.toStdString() << '"';
            else
                PrintTo(item, m_out);
        }
        *m_out << ']';
        return *this;
    }

private:
    void label(const char* name);

    template <typename T> RecordPrinter& optionalField(const char* name, const std::optional<T>& value) {
        if (value) return field(name, *value);
        label(name);
        *m_out << "none";
        return *this;
    }

    std::ostream* m_out;
    bool m_first = true;
};

} // namespace ledra
