/*
 * Converts a calendar day to and from its text and JSON forms. The text reader splits the input,
 * hands each piece to readPiece and then checks month and day ranges, while the JSON reader checks
 * only that the three numbers are whole.
 */
#include "Models/LocalDate.h"

#include <QJsonObject>

#include <cstdio>

namespace ledra {

namespace {

// Reads decimal digits with one optional leading plus; an empty piece, a lone plus or any other
// character gives none.
std::optional<std::int64_t> readPiece(QStringView piece) {
    if (piece.startsWith(u'+'))
        piece = piece.mid(1);
    if (piece.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Appends a digit, so "27" goes 0, 2, 27; a number beyond 64 bits gives none instead of
        // wrapping.
        if (__builtin_mul_overflow(value, std::int64_t{10}, &value) ||
            __builtin_add_overflow(value, std::int64_t{c.unicode() - u'0'}, &value))
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<LocalDate> LocalDate::fromIsoString(QStringView text) {
    const auto pieces = text.split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    const auto y = readPiece(pieces[0]);
    const auto m = readPiece(pieces[1]);
    const auto d = readPiece(pieces[2]);
    // The day is not compared with the length of the month, so "2024-02-31" passes.
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31)
        return std::nullopt;
    return LocalDate(*y, *m, *d);
}

QString LocalDate::isoString() const {
    // Three 64-bit numbers take at most 20 characters each, so with two dashes and the terminator
    // 63 bytes are enough.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return QString::fromLatin1(buffer);
}

QJsonValue LocalDate::toJson() const {
    return QJsonObject{{QStringLiteral("year"), static_cast<qint64>(year)},
                       {QStringLiteral("month"), static_cast<qint64>(month)},
                       {QStringLiteral("day"), static_cast<qint64>(day)}};
}

std::optional<LocalDate> LocalDate::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    std::int64_t parts[3] = {};
    const char* keys[3] = {"year", "month", "day"};
    for (int i = 0; i < 3; ++i) {
        const QJsonValue v = object.value(QLatin1String(keys[i]));
        // A missing key is not a double and fails here. For a fraction such as 3.5, toInteger
        // gives 0, which differs from 3.5, so it fails too.
        if (!v.isDouble() || static_cast<double>(v.toInteger()) != v.toDouble())
            return std::nullopt;
        parts[i] = v.toInteger();
    }
    return LocalDate(parts[0], parts[1], parts[2]);
}

} // namespace ledra
