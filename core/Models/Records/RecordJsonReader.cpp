/*
 * Reads typed fields from a JSON object for decoding a record, noting any failure in one shared
 * flag. Several required reads call their optional twin: the twin flags a value of the wrong kind,
 * and the required read then flags an absent one too. The flag starts true and is only ever
 * cleared, so one bad read settles the answer of ok() for the whole object.
 */
#include "Models/Records/RecordJsonReader.h"

#include "Models/Records/RecordSupport.h"

#include <cmath>

namespace ledra {

// Missing and null both become none here, so the optional reads can return none for either without
// touching the flag.
std::optional<QJsonValue> RecordJsonReader::present(const char* key) const {
    const QJsonValue value = m_object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return value;
}

// Called only with a value that present() found, so a failure here means the wrong kind, not an
// absent key.
std::optional<QString> RecordJsonReader::readText(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    m_ok = false;
    return std::nullopt;
}

QString RecordJsonReader::text(const char* key) {
    if (std::optional<QString> read = optionalText(key)) return *std::move(read);
    m_ok = false;
    return {};
}

std::optional<QString> RecordJsonReader::optionalText(const char* key) {
    const std::optional<QJsonValue> value = present(key);
    if (!value) return std::nullopt;
    return readText(*value);
}

std::int64_t RecordJsonReader::integer(const char* key) {
    // The optional is tested, not the number in it, so a stored 0 is a good read.
    if (const std::optional<std::int64_t> read = optionalInteger(key)) return *read;
    m_ok = false;
    return 0;
}

std::optional<std::int64_t> RecordJsonReader::optionalInteger(const char* key) {
    const std::optional<QJsonValue> value = present(key);
    if (!value) return std::nullopt;
    // toInteger() gives 0 for a fraction, so a whole value is one that survives the conversion.
    if (value->isDouble() && static_cast<double>(value->toInteger()) == value->toDouble())
        return value->toInteger();
    // Reached by 2.5, where 0 is compared with 2.5, and by "12", which is text and no JSON number.
    m_ok = false;
    return std::nullopt;
}

bool RecordJsonReader::boolean(const char* key) {
    const std::optional<QJsonValue> value = present(key);
    // Without isBool() a text or a number would read as false, since toBool() gives its default
    // for other kinds.
    if (value && value->isBool()) return value->toBool();
    m_ok = false;
    return false;
}

MoneyAmount RecordJsonReader::money(const char* key) {
    if (const std::optional<MoneyAmount> read = optionalMoney(key)) return *read;
    m_ok = false;
    return MoneyAmount();
}

std::optional<MoneyAmount> RecordJsonReader::optionalMoney(const char* key) {
    const std::optional<QJsonValue> value = present(key);
    if (!value) return std::nullopt;
    if (const std::optional<MoneyAmount> amount = MoneyAmount::fromJson(*value)) return amount;
    m_ok = false;
    return std::nullopt;
}

ShareQuantity RecordJsonReader::shares(const char* key) {
    const std::optional<QJsonValue> value = present(key);
    if (value)
        if (const std::optional<ShareQuantity> shares = ShareQuantity::fromJson(*value)) return *shares;
    m_ok = false;
    return ShareQuantity();
}

double RecordJsonReader::real(const char* key) {
    if (const std::optional<double> read = optionalReal(key)) return *read;
    m_ok = false;
    return 0;
}

double RecordJsonReader::percent(const char* key) {
    // A bad key comes back from real() as 0; even if that passes the next test, the flag stays
    // cleared.
    const double share = real(key);
    if (isWholePercent(share)) return share;
    m_ok = false;
    return 0;
}

std::optional<double> RecordJsonReader::optionalReal(const char* key) {
    const std::optional<QJsonValue> value = present(key);
    if (!value) return std::nullopt;
    if (value->isDouble() && std::isfinite(value->toDouble())) return value->toDouble();
    m_ok = false;
    return std::nullopt;
}

// Does its own lookup, so an absent key and an unreadable date end in the same failure.
LocalDate RecordJsonReader::date(const char* key) {
    const std::optional<QJsonValue> value = present(key);
    if (value) {
        if (const std::optional<LocalDate> read = LocalDate::fromJson(*value)) return *read;
    }
    m_ok = false;
    return LocalDate();
}

std::optional<LocalDate> RecordJsonReader::optionalDate(const char* key) {
    const std::optional<QJsonValue> value = present(key);
    if (!value) return std::nullopt;
    if (const std::optional<LocalDate> read = LocalDate::fromJson(*value)) return *read;
    m_ok = false;
    return std::nullopt;
}

QDateTime RecordJsonReader::timestamp(const char* key) {
    if (std::optional<QDateTime> read = optionalTimestamp(key)) return *std::move(read);
    m_ok = false;
    return {};
}

std::optional<QDateTime> RecordJsonReader::optionalTimestamp(const char* key) {
    const std::optional<QJsonValue> value = present(key);
    if (!value) return std::nullopt;
    // Two failures meet below: readText() has already flagged a value that is not text, while text
    // that parseTimestamp() refuses is flagged there for the first time.
    if (const std::optional<QString> text = readText(*value)) {
        if (std::optional<QDateTime> parsed = parseTimestamp(*text)) return parsed;
    }
    m_ok = false;
    return std::nullopt;
}

} // namespace ledra
