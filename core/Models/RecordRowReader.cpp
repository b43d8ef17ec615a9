/*
 * Turns the loosely typed values of a SQLite row into the types that records use, throwing at the
 * first one that does not fit. The required reads of text and integers build on the optional ones
 * and add only the refusal of NULL; money, Booleans, dates and timestamps build on those in turn.
 */
#include "Models/RecordRowReader.h"

#include "Models/RecordSupport.h"
#include "Persistence/DatabaseError.h"

#include <sqlite3.h>

#include <cmath>

namespace ledra {

// Never returns, which is why the readers can end in a call to it with no return value. Both names
// go into one arg() call, so a place marker inside the table name would not be filled in.
void RecordRowReader::fail(const char* column) const {
    throw DatabaseError(SQLITE_MISMATCH,
                        QStringLiteral("A row of %1 could not be read: the column %2 is missing or holds an "
                                       "unreadable value.")
                            .arg(QLatin1String(m_table), QLatin1String(column)));
}

const SqlValue& RecordRowReader::value(const char* column) const {
    return m_row.value(QString::fromLatin1(column));
}

std::optional<QString> RecordRowReader::optionalText(const char* column) const {
    const SqlValue& v = value(column);
    if (isNull(v)) return std::nullopt;
    if (const auto* s = std::get_if<QString>(&v)) return *s;
    if (const auto* b = std::get_if<QByteArray>(&v)) {
        // SQLite hands back text written as a BLOB unchanged; it is still UTF-8 text.
        return QString::fromUtf8(*b);
    }
    fail(column);
}

QString RecordRowReader::text(const char* column) const {
    // Only NULL reaches the fail() below; a value of the wrong kind has already thrown inside
    // optionalText().
    if (auto s = optionalText(column)) return *std::move(s);
    fail(column);
}

std::optional<std::int64_t> RecordRowReader::optionalInteger(const char* column) const {
    const SqlValue& v = value(column);
    if (isNull(v)) return std::nullopt;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    fail(column);
}

std::int64_t RecordRowReader::integer(const char* column) const {
    if (const auto i = optionalInteger(column)) return *i;
    fail(column);
}

bool RecordRowReader::boolean(const char* column) const {
    return integer(column) != 0;
}

double RecordRowReader::real(const char* column) const {
    const SqlValue& v = value(column);
    // An infinite value fails this test and, being no integer either, ends at fail().
    if (const auto* d = std::get_if<double>(&v); d && std::isfinite(*d)) return *d;
    // A REAL column's affinity stores whole numbers as REAL, but rows built by hand may hold them
    // as integers.
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    fail(column);
}

MoneyAmount RecordRowReader::money(const char* column) const {
    return MoneyAmount::fromRaw(integer(column));
}

LocalDate RecordRowReader::date(const char* column) const {
    if (const auto d = LocalDate::fromIsoString(text(column))) return *d;
    fail(column);
}

QDateTime RecordRowReader::timestamp(const char* column) const {
    if (auto t = parseTimestamp(text(column))) return *std::move(t);
    fail(column);
}

} // namespace ledra
