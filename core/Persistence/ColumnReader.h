#pragma once

#include "Models/LocalDate.h"
#include "Models/MoneyAmount.h"
#include "Models/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"

#include <QString>
#include <QStringView>

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace ledra {

// Typed reads of one column of a statement's current row by position, for the bulk readers that
// decode tens of thousands of rows without naming every column. Refuses what the records' fromRow
// refuses, with the record's own sentence (a DatabaseError).
class ColumnReader {
public:
    ColumnReader(const Statement& statement, const char* failureSentence)
        : m_statement(statement), m_failure(failureSentence) {}

    [[nodiscard]] QString text(int i) const {
        if (auto t = optionalText(i))
            return *std::move(t);
        fail();
    }
    [[nodiscard]] std::optional<QString> optionalText(int i) const {
        const SqlValue v = m_statement.column(i);
        if (isNull(v))
            return std::nullopt;
        if (const auto* t = std::get_if<QString>(&v))
            return *t;
        if (const auto* b = std::get_if<QByteArray>(&v))
            return QString::fromUtf8(*b);
        fail();
    }
    [[nodiscard]] std::int64_t integer(int i) const {
        if (const auto n = optionalInteger(i))
            return *n;
        fail();
    }
    [[nodiscard]] std::optional<std::int64_t> optionalInteger(int i) const {
        const SqlValue v = m_statement.column(i);
        if (isNull(v))
            return std::nullopt;
        if (const auto* n = std::get_if<std::int64_t>(&v))
            return *n;
        fail();
    }
    [[nodiscard]] std::optional<MoneyAmount> optionalMoney(int i) const {
        const auto n = optionalInteger(i);
        return n ? std::optional(MoneyAmount::fromRaw(*n)) : std::nullopt;
    }
    [[nodiscard]] std::optional<LocalDate> optionalDate(int i) const {
        const SqlValue v = m_statement.column(i);
        if (isNull(v))
            return std::nullopt;
        if (auto date = LocalDate::fromSqlValue(v))
            return date;
        fail();
    }
    [[nodiscard]] LocalDate date(int i) const {
        if (const auto d = optionalDate(i))
            return *d;
        fail();
    }
    [[nodiscard]] QDateTime timestamp(int i) const {
        if (auto instant = parseTimestamp(text(i)))
            return *std::move(instant);
        fail();
    }
    template <typename E> [[nodiscard]] E enumeration(int i, std::optional<E> (*parse)(QStringView)) const {
        if (const auto value = parse(text(i)))
            return *value;
        fail();
    }

private:
    [[noreturn]] void fail() const { throw DatabaseError(SQLITE_MISMATCH, QString::fromUtf8(m_failure)); }

    const Statement& m_statement;
    const char* m_failure;
};

} // namespace ledra
