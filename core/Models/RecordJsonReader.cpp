/*
 * Reads typed fields out of a JSON object, setting one shared failure flag instead of stopping at
 * a bad field. A failed read still returns a value, such as 0 or an empty text, so a caller can
 * read all the fields and then test ok(). Nothing here clears the flag, so a later good read
 * cannot hide an earlier bad one.
 */
#include "Models/RecordJsonReader.h"

#include "Models/RecordSupport.h"

#include <cmath>

namespace ledra {

namespace {

// JSON numbers are doubles: only a whole number that the double holds exactly is an integer.
std::optional<std::int64_t> exactInteger(const QJsonValue& v) {
    // Without this test a string would pass as 0, since both conversions below give 0 for it.
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    const qint64 i = v.toInteger();
    // toInteger() gives 0 for a fraction, so 2.5 compares 0 with 2.5 and is refused, while 3.0
    // gives 3 and passes.
    if (static_cast<double>(i) != d) return std::nullopt;
    return i;
}

} // namespace

QJsonValue RecordJsonReader::value(const char* key) const {
    return m_object.value(QLatin1String(key));
}

bool RecordJsonReader::present(const char* key) const {
    const QJsonValue v = value(key);
    return !v.isUndefined() && !v.isNull();
}

QString RecordJsonReader::text(const char* key) {
    const QJsonValue v = value(key);
    if (!v.isString()) m_failed = true;
    return v.toString();
}

std::optional<QString> RecordJsonReader::optionalText(const char* key) {
    // Absence is settled first, because text() would count a missing key as a failure.
    if (!present(key)) return std::nullopt;
    return text(key);
}

std::int64_t RecordJsonReader::integer(const char* key) {
    if (const auto i = exactInteger(value(key))) return *i;
    m_failed = true;
    return 0;
}

std::optional<std::int64_t> RecordJsonReader::optionalInteger(const char* key) {
    if (!present(key)) return std::nullopt;
    return integer(key);
}

bool RecordJsonReader::boolean(const char* key) {
    const QJsonValue v = value(key);
    if (!v.isBool()) m_failed = true;
    return v.toBool();
}

double RecordJsonReader::real(const char* key) {
    const QJsonValue v = value(key);
    if (!v.isDouble() || !std::isfinite(v.toDouble())) m_failed = true;
    return v.toDouble();
}

MoneyAmount RecordJsonReader::money(const char* key) {
    if (const auto amount = MoneyAmount::fromJson(value(key))) return *amount;
    m_failed = true;
    return MoneyAmount();
}

LocalDate RecordJsonReader::date(const char* key) {
    if (const auto d = LocalDate::fromJson(value(key))) return *d;
    m_failed = true;
    return LocalDate();
}

QDateTime RecordJsonReader::timestamp(const char* key) {
    const QJsonValue v = value(key);
    if (v.isString()) {
        if (auto t = parseTimestamp(v.toString())) return *std::move(t);
    }
    m_failed = true;
    return QDateTime();
}

QJsonArray RecordJsonReader::array(const char* key) {
    const QJsonValue v = value(key);
    if (!v.isArray()) m_failed = true;
    return v.toArray();
}

} // namespace ledra
