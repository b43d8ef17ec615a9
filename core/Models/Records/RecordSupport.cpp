#include "Models/Records/RecordSupport.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ledra {

namespace {
const QString kTimestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
}

// A random (version 4) UUID in capitals. Its bits come from the process's securely seeded generator
// rather than from the system's source one id at a time, which costs a bulk write (Accept All makes
// an id for each of its lines) more than the rest of a line's preparation.
QString newRecordId() {
    quint64 bits[2];
    QRandomGenerator::global()->fillRange(bits);
    bits[0] = (bits[0] & ~quint64{0xF000}) | quint64{0x4000};
    bits[1] = (bits[1] & ~(quint64{0xC} << 60)) | (quint64{0x8} << 60);
    // The high half's 16 hex digits, then the low half's, in the usual groups of 8-4-4-4-12.
    constexpr char kDigits[] = "0123456789ABCDEF";
    char text[36];
    int at = 0;
    for (int half = 0; half < 2; ++half) {
        for (int shift = 60; shift >= 0; shift -= 4) {
            if (at == 8 || at == 13 || at == 18 || at == 23)
                text[at++] = '-';
            text[at++] = kDigits[(bits[half] >> shift) & 0xF];
        }
    }
    return QString::fromLatin1(text, sizeof text);
}

QString formatTimestamp(const QDateTime& instant) {
    // Written digit by digit from the instant's milliseconds: the formatter reads its pattern again
    // on every call, and a bulk write (Accept All) stamps two instants on each of its lines. The
    // civil date of a day count is Howard Hinnant's; years of other widths go to the formatter.
    if (!instant.isValid())
        return instant.toUTC().toString(kTimestampFormat);
    constexpr qint64 kDayMilliseconds = 86'400'000;
    const qint64 milliseconds = instant.toMSecsSinceEpoch();
    qint64 days = milliseconds / kDayMilliseconds;
    qint64 inDay = milliseconds % kDayMilliseconds;
    if (inDay < 0) {
        inDay += kDayMilliseconds;
        --days;
    }
    const qint64 shifted = days + 719'468;
    const qint64 era = (shifted >= 0 ? shifted : shifted - 146'096) / 146'097;
    const qint64 dayOfEra = shifted - era * 146'097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const qint64 day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const qint64 month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1000 || year > 9999)
        return instant.toUTC().toString(kTimestampFormat);
    char text[23];
    const auto digits = [&text](int at, qint64 value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            text[at + i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    digits(0, year, 4);
    text[4] = '-';
    digits(5, month, 2);
    text[7] = '-';
    digits(8, day, 2);
    text[10] = ' ';
    digits(11, inDay / 3'600'000, 2);
    text[13] = ':';
    digits(14, inDay / 60'000 % 60, 2);
    text[16] = ':';
    digits(17, inDay / 1'000 % 60, 2);
    text[19] = '.';
    digits(20, inDay % 1'000, 3);
    return QString::fromLatin1(text, sizeof text);
}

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
