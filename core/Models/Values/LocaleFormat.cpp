#include "Models/Values/LocaleFormat.h"

#include "Models/Values/Decimal.h"

#include <QLocale>

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/unum.h>
#include <unicode/unumberformatter.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace ledra {

namespace {

struct NumberFormatCloser {
    void operator()(UNumberFormat* f) const { unum_close(f); }
};
struct DateFormatCloser {
    void operator()(UDateFormat* f) const { udat_close(f); }
};
using NumberFormat = std::unique_ptr<UNumberFormat, NumberFormatCloser>;
using DateFormat = std::unique_ptr<UDateFormat, DateFormatCloser>;

// Beyond this many days from 1970 a UDate (milliseconds in a double) no longer holds noon exactly.
constexpr std::int64_t kMaxFormattableDays = 100'000'000;

// "C", "POSIX" and their encoded forms ("C.UTF-8") name no language; ICU would read them as
// en_US_POSIX, whose currency pattern is "$ 12.50". Treat them as US English instead.
QByteArray icuLocale(const QString& name) {
    const QString base = name.section(u'.', 0, 0).section(u'@', 0, 0);
    if (base.isEmpty() || base == u"C" || base == u"POSIX")
        return QByteArrayLiteral("en_US");
    return name.toUtf8();
}

const UChar* utf16(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

// Runs an ICU call that writes UTF-16 text, growing the buffer once when it was too small.
template <typename Call> std::optional<QString> icuText(Call call) {
    std::vector<UChar> buffer(64);
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = call(buffer.data(), static_cast<std::int32_t>(buffer.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        buffer.resize(static_cast<std::size_t>(length) + 1);
        status = U_ZERO_ERROR;
        length = call(buffer.data(), static_cast<std::int32_t>(buffer.size()), &status);
    }
    if (U_FAILURE(status) || length <= 0)
        return std::nullopt;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), length);
}

// A formatter of the style for the locale (and currency); none when ICU cannot build one.
NumberFormat openNumberFormat(UNumberFormatStyle style, const QString* currencyCode, const QString& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    NumberFormat format(unum_open(style, nullptr, 0, icuLocale(localeName).constData(), nullptr, &status));
    if (U_FAILURE(status))
        return nullptr;
    // Setting the currency resets the fraction digits to the currency's own, so it comes first:
    // formatWith sets them on every use.
    if (currencyCode) {
        unum_setTextAttribute(format.get(), UNUM_CURRENCY_CODE, utf16(*currencyCode),
                              static_cast<std::int32_t>(currencyCode->size()), &status);
        if (U_FAILURE(status))
            return nullptr;
    }
    return format;
}

std::optional<QString> formatWith(UNumberFormat* format, const Decimal& value, int minFractionDigits,
                                  int maxFractionDigits) {
    if (!format)
        return std::nullopt;
    unum_setAttribute(format, UNUM_MIN_FRACTION_DIGITS, minFractionDigits);
    unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, maxFractionDigits);
    unum_setAttribute(format, UNUM_ROUNDING_MODE, UNUM_ROUND_HALFEVEN);
    // Formatting the decimal text keeps every digit exact; no binary floating point is involved.
    const QByteArray digits = value.toString().toLatin1();
    return icuText([&](UChar* out, std::int32_t capacity, UErrorCode* error) {
        return unum_formatDecimal(format, digits.constData(), static_cast<std::int32_t>(digits.size()), out, capacity,
                                  nullptr, error);
    });
}

std::optional<QString> formatNumber(UNumberFormatStyle style, const Decimal& value, const QString* currencyCode,
                                    int minFractionDigits, int maxFractionDigits, const QString& localeName) {
    return formatWith(openNumberFormat(style, currencyCode, localeName).get(), value, minFractionDigits,
                      maxFractionDigits);
}

// Rewrites a pattern's two-letter year ("yy", which shows 1500 and 2000 alike as "00") to the
// whole year. Quoted literal text in the pattern is left as it is.
bool wholeYear(UDateFormat* format) {
    const std::optional<QString> pattern = icuText([&](UChar* out, std::int32_t capacity, UErrorCode* error) {
        return udat_toPattern(format, false, out, capacity, error);
    });
    if (!pattern)
        return false;
    QString rewritten;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern->size(); ++i) {
        const QChar c = pattern->at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u'y') {
            qsizetype run = 1;
            while (i + run < pattern->size() && pattern->at(i + run) == u'y')
                ++run;
            rewritten += run == 2 ? QStringLiteral("y") : QString(run, u'y');
            i += run - 1;
            continue;
        }
        rewritten += c;
    }
    udat_applyPattern(format, false, utf16(rewritten), static_cast<std::int32_t>(rewritten.size()));
    return true;
}

} // namespace

QString LocaleFormat::userLocaleName() { return QString::fromUtf8(icuLocale(QLocale::system().name())); }

void LocaleFormat::applyUserLocaleToQt() {
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

std::optional<QString> LocaleFormat::formatCurrency(const Decimal& value, const QString& currencyCode,
                                                    int minFractionDigits, int maxFractionDigits,
                                                    const QString& localeName) {
    return formatNumber(UNUM_CURRENCY, value, &currencyCode, minFractionDigits, maxFractionDigits, localeName);
}

std::optional<QString> LocaleFormat::formatCompactCurrency(const Decimal& value, const QString& currencyCode,
                                                           int maxFractionDigits, const QString& localeName) {
    // The currency code goes into the skeleton text, so only a plain three-letter code is taken.
    if (currencyCode.size() != 3 || !std::all_of(currencyCode.begin(), currencyCode.end(), [](QChar c) {
            return c >= u'A' && c <= u'Z';
        }))
        return std::nullopt;
    const QString skeleton = QStringLiteral("compact-short currency/") + currencyCode + QStringLiteral(" .") +
                             QString(std::clamp(maxFractionDigits, 0, 6), u'#');
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UNumberFormatter, void (*)(UNumberFormatter*)> formatter(
        unumf_openForSkeletonAndLocale(utf16(skeleton), static_cast<std::int32_t>(skeleton.size()),
                                       icuLocale(localeName).constData(), &status),
        unumf_close);
    if (U_FAILURE(status))
        return std::nullopt;
    std::unique_ptr<UFormattedNumber, void (*)(UFormattedNumber*)> result(unumf_openResult(&status),
                                                                          unumf_closeResult);
    if (U_FAILURE(status))
        return std::nullopt;
    const QByteArray digits = value.toString().toLatin1();
    unumf_formatDecimal(formatter.get(), digits.constData(), static_cast<std::int32_t>(digits.size()), result.get(),
                        &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return icuText([&](UChar* out, std::int32_t capacity, UErrorCode* error) {
        return unumf_resultToString(result.get(), out, capacity, error);
    });
}

std::optional<QString> LocaleFormat::formatPercent(const Decimal& fraction, int minFractionDigits,
                                                   int maxFractionDigits, const QString& localeName) {
    return formatNumber(UNUM_PERCENT, fraction, nullptr, minFractionDigits, maxFractionDigits, localeName);
}

std::optional<QString> LocaleFormat::formatDecimal(const Decimal& value, int minFractionDigits, int maxFractionDigits,
                                                   const QString& localeName) {
    return formatNumber(UNUM_DECIMAL, value, nullptr, minFractionDigits, maxFractionDigits, localeName);
}

std::optional<QString> LocaleFormat::formatDay(std::int64_t daysSinceEpoch, DateStyle style,
                                               const QString& localeName) {
    if (daysSinceEpoch > kMaxFormattableDays || daysSinceEpoch < -kMaxFormattableDays)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const UDateFormatStyle dateStyle = style == DateStyle::shortDate ? UDAT_SHORT : UDAT_MEDIUM;
    // Noon of the day, shown in UTC: the day never depends on the machine's time zone.
    DateFormat format(
        udat_open(UDAT_NONE, dateStyle, icuLocale(localeName).constData(), u"UTC", -1, nullptr, 0, &status));
    if (U_FAILURE(status))
        return std::nullopt;
    if (style == DateStyle::shortDate && !wholeYear(format.get()))
        return std::nullopt;
    // Stored dates and day arithmetic are proleptic Gregorian; ICU's Gregorian calendar switches
    // to Julian dates before October 1582 unless told otherwise. Calendars that are not Gregorian
    // (Buddhist, Japanese) reject the setting and keep their own rules.
    UCalendar* calendar = ucal_clone(udat_getCalendar(format.get()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    UErrorCode changeStatus = U_ZERO_ERROR;
    ucal_setGregorianChange(calendar, -std::numeric_limits<double>::max(), &changeStatus);
    udat_setCalendar(format.get(), calendar);
    ucal_close(calendar);
    const UDate noon = (static_cast<double>(daysSinceEpoch) * 86400.0 + 43200.0) * 1000.0;
    return icuText([&](UChar* out, std::int32_t capacity, UErrorCode* error) {
        return udat_format(format.get(), noon, out, capacity, nullptr, error);
    });
}

void CurrencyFormatter::Closer::operator()(void** format) const { unum_close(format); }

CurrencyFormatter::CurrencyFormatter(const QString& currencyCode, const QString& localeName)
    : m_format(openNumberFormat(UNUM_CURRENCY, &currencyCode, localeName).release()) {}

CurrencyFormatter::CurrencyFormatter(CurrencyFormatter&&) noexcept = default;
CurrencyFormatter& CurrencyFormatter::operator=(CurrencyFormatter&&) noexcept = default;
CurrencyFormatter::~CurrencyFormatter() = default;

std::optional<QString> CurrencyFormatter::format(const Decimal& value, int minFractionDigits,
                                                 int maxFractionDigits) const {
    return formatWith(m_format.get(), value, minFractionDigits, maxFractionDigits);
}

} // namespace ledra
