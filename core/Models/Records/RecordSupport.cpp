#include "Models/Records/RecordSupport.h"

#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ledra {

namespace {
const QString kTimestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
}

QString newRecordId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

QString formatTimestamp(const QDateTime& instant) { return instant.toUTC().toString(kTimestampFormat); }

namespace {

// The number written by `count` ASCII digits at `from`, or -1.
int digitsAt(QStringView text, qsizetype from, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[from + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

// Read field by field rather than through QDateTime::fromString: that reads in local time first,
// which both costs a time-zone lookup per row and loses instants that fall in a local
// daylight-saving gap, though the stored text is UTC.
std::optional<QDateTime> parseTimestamp(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.size() != 19 && t.size() != 23)
        return std::nullopt;
    if (t[4] != u'-' || t[7] != u'-' || (t[10] != u' ' && t[10] != u'T') || t[13] != u':' || t[16] != u':')
        return std::nullopt;
    if (t.size() == 23 && t[19] != u'.')
        return std::nullopt;
    const int year = digitsAt(t, 0, 4), month = digitsAt(t, 5, 2), day = digitsAt(t, 8, 2);
    const int hour = digitsAt(t, 11, 2), minute = digitsAt(t, 14, 2), second = digitsAt(t, 17, 2);
    const int millisecond = t.size() == 23 ? digitsAt(t, 20, 3) : 0;
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || millisecond < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millisecond);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

QDateTime currentTimestamp() {
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QDateTime nextCreationTimestamp() {
    // Shared by every thread and every vault of the process; a clock set back does not break the
    // order either.
    static std::atomic<qint64> last{0};
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 previous = last.load(std::memory_order_relaxed);
    qint64 next = 0;
    do {
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next, std::memory_order_relaxed));
    return QDateTime::fromMSecsSinceEpoch(next, Qt::UTC);
}

QString trimmedOfSpacesAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return (start == 0 && end == text.size()) ? text : text.sliced(start, end - start);
}

std::optional<QString> nilIfBlank(const QString& text) {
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

std::optional<MoneyAmount> magnitudeOf(const std::optional<MoneyAmount>& amount) {
    if (!amount)
        return std::nullopt;
    return amount->magnitude();
}

double clampedPercent(double value, double low, double high) {
    if (!std::isfinite(value))
        return value > 0 ? high : low;
    return std::clamp(value, low, high);
}

} // namespace ledra
