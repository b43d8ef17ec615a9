/*
 * Supplies record IDs, UTC timestamp text in both directions and the handling of blank text.
 */
#include "Models/RecordSupport.h"

#include <QUuid>

namespace ledra {

namespace {
const QString kTimestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
}

QString newRecordId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// An instant of 14:30 at UTC+2 gives a text ending in 12:30:00.000; the zone itself is not
// written.
QString formatTimestamp(const QDateTime& instant) { return instant.toUTC().toString(kTimestampFormat); }

std::optional<QDateTime> parseTimestamp(QStringView text) {
    const QString trimmed = text.trimmed().toString();
    for (const QString& format : {kTimestampFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                  QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
        QDateTime parsed = QDateTime::fromString(trimmed, format);
        if (parsed.isValid()) {
            // fromString() takes text without a zone as local time. This relabels the clock
            // reading as UTC rather than converting it, so 12:30 stays 12:30.
            parsed.setTimeSpec(Qt::UTC);
            return parsed;
        }
    }
    return std::nullopt;
}

QDateTime currentTimestamp() {
    // Whole milliseconds match the three decimals of the stored format, so no finer part is lost
    // on writing.
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

std::optional<QString> nilIfBlank(const QString& text) {
    // The trimmed text is what callers get: "  Rent " gives "Rent", and spaces alone give none.
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> nilIfBlank(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    return nilIfBlank(*text);
}

} // namespace ledra
