#pragma once

#include "Models/LocalDate.h"
#include "Models/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {

// Reads the typed fields of one stored row. A required column that is NULL, missing or holds a
// value of the wrong kind throws DatabaseError naming the table and column, so a damaged row fails
// its fetch instead of turning into an invented value. Optional columns read NULL as none, but a
// value that is present and unreadable still throws.
class RecordRowReader {
public:
    RecordRowReader(const SqlRow& row, const char* table) : m_row(row), m_table(table) {}

    [[nodiscard]] QString text(const char* column) const;
    [[nodiscard]] std::optional<QString> optionalText(const char* column) const;
    [[nodiscard]] std::int64_t integer(const char* column) const;
    [[nodiscard]] std::optional<std::int64_t> optionalInteger(const char* column) const;
    // Stored as 0 or 1; any other integer counts as true, as SQLite's own Boolean tests do.
    [[nodiscard]] bool boolean(const char* column) const;
    // Finite numbers only: SQLite can hold an infinity, which no record may take in.
    [[nodiscard]] double real(const char* column) const;
    [[nodiscard]] MoneyAmount money(const char* column) const;
    [[nodiscard]] LocalDate date(const char* column) const;
    [[nodiscard]] QDateTime timestamp(const char* column) const;

    // Enumerations are stored as their case name and matched exactly, letter case included.
    template <typename E>
    [[nodiscard]] E enumeration(const char* column, std::optional<E> (*parse)(QStringView)) const {
        if (const auto value = parse(text(column))) return *value;
        fail(column);
    }

    [[noreturn]] void fail(const char* column) const;

private:
    [[nodiscard]] const SqlValue& value(const char* column) const;

    const SqlRow& m_row;
    const char* m_table;
};

} // namespace ledra
