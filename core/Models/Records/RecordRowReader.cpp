/*
 * Reads columns of one row by name and turns each into a typed value, or ends in fail(), which
 * throws. For text, integers and reals the optional form does the reading, and the required form
 * calls it and refuses an absent value. Money, dates and timestamps work the other way: the
 * optional form checks for NULL, then calls the required one. The reader keeps only a reference to
 * the row and a pointer to the sentence, so both must outlive it.
 */
#include "Models/Records/RecordRowReader.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/DatabaseError.h"

#include <sqlite3.h>

#include <cmath>

namespace ledra {

void RecordRowReader::fail() const {
    throw DatabaseError(SQLITE_MISMATCH, QString::fromUtf8(m_failure));
}

const SqlValue& RecordRowReader::value(const char* column) const {
    return m_row.value(QString::fromLatin1(column));
}

QString RecordRowReader::text(const char* column) const {
    if (std::optional<QString> read = optionalText(column)) return *std::move(read);
    fail();
}

std::optional<QString> RecordRowReader::optionalText(const char* column) const {
    const SqlValue& v = value(column);
    if (isNull(v)) return std::nullopt;
    if (const auto* s = std::get_if<QString>(&v)) return *s;
    if (const auto* b = std::get_if<QByteArray>(&v)) return QString::fromUtf8(*b);
    fail();
}

std::int64_t RecordRowReader::integer(const char* column) const {
    if (const std::optional<std::int64_t> read = optionalInteger(column)) return *read;
    fail();
}

std::optional<std::int64_t> RecordRowReader::optionalInteger(const char* column) const {
    const SqlValue& v = value(column);
    if (isNull(v)) return std::nullopt;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    // A real is refused here, not rounded, so a money or share column holding 12.0 as a double
    // throws.
    fail();
}

bool RecordRowReader::boolean(const char* column) const {
    // NULL throws in integer() and does not read as false.
    return integer(column) != 0;
}

ShareQuantity RecordRowReader::shares(const char* column) const { return ShareQuantity::fromRaw(integer(column)); }

MoneyAmount RecordRowReader::money(const char* column) const {
    return MoneyAmount::fromRaw(integer(column));
}

std::optional<MoneyAmount> RecordRowReader::optionalMoney(const char* column) const {
    if (isNull(value(column))) return std::nullopt;
    return money(column);
}

double RecordRowReader::real(const char* column) const {
    if (const std::optional<double> read = optionalReal(column)) return *read;
    fail();
}

double RecordRowReader::percent(const char* column) const {
    const double share = real(column);
    // Both ends count, so 0 and 100 pass while 100.5 throws.
    if (!isWholePercent(share)) fail();
    return share;
}

std::optional<double> RecordRowReader::optionalReal(const char* column) const {
    const SqlValue& v = value(column);
    if (isNull(v)) return std::nullopt;
    double number = 0;
    if (const auto* d = std::get_if<double>(&v))
        number = *d;
    else if (const auto* i = std::get_if<std::int64_t>(&v))
        number = static_cast<double>(*i);
    else
        fail();
    // Stops infinities and NaN here, so real() and percent() never return them.
    if (!std::isfinite(number)) fail();
    return number;
}

LocalDate RecordRowReader::date(const char* column) const {
    if (const std::optional<LocalDate> parsed = LocalDate::fromIsoString(text(column))) return *parsed;
    fail();
}

std::optional<LocalDate> RecordRowReader::optionalDate(const char* column) const {
    // NULL has to be caught before date(), whose text() throws on it; text that does not parse
    // still throws.
    if (isNull(value(column))) return std::nullopt;
    return date(column);
}

QDateTime RecordRowReader::timestamp(const char* column) const {
    if (std::optional<QDateTime> parsed = parseTimestamp(text(column))) return *std::move(parsed);
    fail();
}

std::optional<QDateTime> RecordRowReader::optionalTimestamp(const char* column) const {
    if (isNull(value(column))) return std::nullopt;
    return timestamp(column);
}

} // namespace ledra
