#include "Models/Values/LocaleFormat.h"

#include "Models/Values/Decimal.h"

#include <QLocale>

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/udateintervalformat.h>
#include <unicode/udatpg.h>
#include <unicode/unum.h>
#include <unicode/unumberformatter.h>

#include <algorithm>
#include <limits>
#include <map>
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
struct IntervalFormatCloser {
    void operator()(UDateIntervalFormat* f) const { udtitvfmt_close(f); }
};
using DateFormat = std::unique_ptr<UDateFormat, DateFormatCloser>;
using IntervalFormat = std::unique_ptr<UDateIntervalFormat, IntervalFormatCloser>;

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

// Opening an ICU formatter costs far more than formatting with it (a screen full of amounts and
// dates opens thousands), so each thread keeps those it opened, by what they were opened for. Each
// use sets every attribute that a use may change, so a kept one formats as a fresh one would. The
// few locales and currencies in use keep the table small; past its bound it starts again.
template <typename Format> class ThreadFormats {
public:
    template <typename Open> auto* find(const QString& key, Open open) {
        const auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second.get();
        Format format = open();
        if (!format)
            return decltype(format.get())(nullptr);
        if (m_formats.size() >= kBound)
            m_formats.clear();
        return m_formats.emplace(key, std::move(format)).first->second.get();
    }

private:
    static constexpr std::size_t kBound = 64;
    std::map<QString, Format> m_formats;
};

UNumberFormat* threadNumberFormat(UNumberFormatStyle style, const QString* currencyCode, const QString& localeName) {
    thread_local ThreadFormats<NumberFormat> formats;
    const QString key = QString::number(static_cast<int>(style)) + u'|' +
                        (currencyCode ? *currencyCode : QStringLiteral("-")) + u'|' + localeName;
    return formats.find(key, [&] { return openNumberFormat(style, currencyCode, localeName); });
}

std::optional<QString> formatNumber(UNumberFormatStyle style, const Decimal& value, const QString* currencyCode,
                                    int minFractionDigits, int maxFractionDigits, const QString& localeName) {
    return formatWith(threadNumberFormat(style, currencyCode, localeName), value, minFractionDigits,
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

// The locale's own pattern for a skeleton of fields ("MMMd": the day and the month's short name).
std::optional<QString> bestPattern(const char16_t* skeleton, const QByteArray& locale) {
    UErrorCode status = U_ZERO_ERROR;
    UDateTimePatternGenerator* generator = udatpg_open(locale.constData(), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::optional<QString> pattern = icuText([&](UChar* out, std::int32_t capacity, UErrorCode* error) {
        return udatpg_getBestPattern(generator, skeleton, -1, out, capacity, error);
    });
    udatpg_close(generator);
    return pattern;
}

// A formatter of days in the style for the locale, on the proleptic Gregorian calendar, in UTC;
// none when ICU cannot build one.
DateFormat openDateFormat(DateStyle style, const QString& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray locale = icuLocale(localeName);
    // Noon of the day, shown in UTC: the day never depends on the machine's time zone.
    DateFormat format;
    if (style == DateStyle::dayMonth || style == DateStyle::dayMonthYear) {
        const std::optional<QString> pattern = bestPattern(style == DateStyle::dayMonth ? u"MMMd" : u"yMMMd", locale);
        if (!pattern)
            return nullptr;
        format.reset(udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.constData(), u"UTC", -1, utf16(*pattern),
                               static_cast<std::int32_t>(pattern->size()), &status));
    } else {
        const UDateFormatStyle dateStyle = style == DateStyle::shortDate ? UDAT_SHORT : UDAT_MEDIUM;
        format.reset(udat_open(UDAT_NONE, dateStyle, locale.constData(), u"UTC", -1, nullptr, 0, &status));
    }
    if (U_FAILURE(status))
        return nullptr;
    if (style == DateStyle::shortDate && !wholeYear(format.get()))
        return nullptr;
    // Stored dates and day arithmetic are proleptic Gregorian; ICU's Gregorian calendar switches
    // to Julian dates before October 1582 unless told otherwise. Calendars that are not Gregorian
    // (Buddhist, Japanese) reject the setting and keep their own rules.
    UCalendar* calendar = ucal_clone(udat_getCalendar(format.get()), &status);
    if (U_FAILURE(status))
        return nullptr;
    UErrorCode changeStatus = U_ZERO_ERROR;
    ucal_setGregorianChange(calendar, -std::numeric_limits<double>::max(), &changeStatus);
    udat_setCalendar(format.get(), calendar);
    ucal_close(calendar);
    return format;
}

struct NumberSigns {
    QChar decimal = u'.';
    QChar grouping = u',';
    int primaryGroup = 3;
    int secondaryGroup = 3;
};

QChar symbolOf(UNumberFormat* format, UNumberFormatSymbol symbol, QChar fallback) {
    const std::optional<QString> text = icuText([&](UChar* out, std::int32_t capacity, UErrorCode* error) {
        return unum_getSymbol(format, symbol, out, capacity, error);
    });
    return text && text->size() == 1 ? text->front() : fallback;
}

NumberSigns numberSigns(const QString& localeName) {
    NumberSigns signs;
    UNumberFormat* format = threadNumberFormat(UNUM_DECIMAL, nullptr, localeName);
    if (!format)
        return signs;
    signs.decimal = symbolOf(format, UNUM_DECIMAL_SEPARATOR_SYMBOL, signs.decimal);
    signs.grouping = symbolOf(format, UNUM_GROUPING_SEPARATOR_SYMBOL, signs.grouping);
    if (signs.grouping == signs.decimal)
        signs.grouping = signs.decimal == u'.' ? u',' : u'.';
    const int primary = unum_getAttribute(format, UNUM_GROUPING_SIZE);
    const int secondary = unum_getAttribute(format, UNUM_SECONDARY_GROUPING_SIZE);
    if (primary > 0)
        signs.primaryGroup = primary;
    signs.secondaryGroup = secondary > 0 ? secondary : signs.primaryGroup;
    return signs;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009); }

bool isCurrencySymbol(QChar c) { return c == u'$' || c == u'€' || c == u'£' || c == u'¥'; }

QStringView trimmedOfBlanks(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// A group of digits as ASCII digits (other scripts' decimal digits read as theirs), or none when
// a character in it is not a digit.
std::optional<QString> asciiDigits(QStringView group) {
    QString digits;
    digits.reserve(group.size());
    for (const QChar c : group) {
        const int value = c.digitValue();
        if (value < 0 || value > 9)
            return std::nullopt;
        digits += QChar(u'0' + value);
    }
    return digits;
}

} // namespace

QString LocaleFormat::userLocaleName() { return QString::fromUtf8(icuLocale(QLocale().name())); }

QChar LocaleFormat::decimalSign(const QString& localeName) { return numberSigns(localeName).decimal; }

QChar LocaleFormat::groupingSign(const QString& localeName) { return numberSigns(localeName).grouping; }

std::optional<QString> LocaleFormat::plainNumberText(QStringView typed, const QString& localeName) {
    const NumberSigns signs = numberSigns(localeName);
    // Where the locale groups with a space of some kind, any space between digits groups; where it
    // groups with a typographic apostrophe, the plain one does too.
    const bool spaceGroups = isBlank(signs.grouping);
    const bool apostropheGroups = signs.grouping == QChar(0x2019) || signs.grouping == u'\'';

    QString text;
    for (const QChar c : typed)
        if (!isCurrencySymbol(c))
            text += c;
    QStringView rest = trimmedOfBlanks(text);
    bool negative = false;
    if (rest.size() >= 2 && rest.front() == u'(' && rest.back() == u')') {
        rest = trimmedOfBlanks(rest.mid(1, rest.size() - 2));
        negative = true;
    }
    if (!rest.isEmpty() && (rest.front() == u'-' || rest.front() == QChar(0x2212))) {
        negative = !negative;
        rest = trimmedOfBlanks(rest.mid(1));
    } else if (!rest.isEmpty() && rest.front() == u'+') {
        rest = trimmedOfBlanks(rest.mid(1));
    }
    if (rest.isEmpty())
        return std::nullopt;

    const auto isGrouping = [&](QChar c) {
        return c == signs.grouping || (spaceGroups && isBlank(c)) || (apostropheGroups && (c == u'\'' || c == QChar(0x2019)));
    };
    const qsizetype point = rest.indexOf(signs.decimal);
    const QStringView whole = point < 0 ? rest : rest.left(point);
    const QStringView fraction = point < 0 ? QStringView() : rest.mid(point + 1);
    if (point >= 0 && whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;

    // The whole part: one run of digits, or groups the locale's sizes apart.
    QString wholeDigits;
    std::vector<QStringView> groups;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= whole.size(); ++i)
        if (i == whole.size() || isGrouping(whole[i])) {
            groups.push_back(whole.mid(start, i - start));
            start = i + 1;
        }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const qsizetype size = groups[i].size();
        if (groups.size() > 1) {
            const bool last = i + 1 == groups.size();
            const bool fits = last ? size == signs.primaryGroup
                                   : (i == 0 ? size >= 1 && size <= signs.secondaryGroup : size == signs.secondaryGroup);
            if (!fits)
                return std::nullopt;
        }
        const std::optional<QString> digits = asciiDigits(groups[i]);
        if (!digits)
            return std::nullopt;
        wholeDigits += *digits;
    }
    const std::optional<QString> fractionDigits = asciiDigits(fraction);
    if (!fractionDigits)
        return std::nullopt;

    QString plain = negative ? QStringLiteral("-") : QString();
    plain += wholeDigits.isEmpty() ? QStringLiteral("0") : wholeDigits;
    if (!fractionDigits->isEmpty())
        plain += u'.' + *fractionDigits;
    return plain;
}

QString LocaleFormat::editNumberText(const QString& plain, const QString& localeName) {
    QString text = plain;
    text.replace(u'.', numberSigns(localeName).decimal);
    return text;
}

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
    thread_local ThreadFormats<DateFormat> formats;
    const QString key = QString::number(static_cast<int>(style)) + u'|' + localeName;
    UDateFormat* format = formats.find(key, [&] { return openDateFormat(style, localeName); });
    if (!format)
        return std::nullopt;
    const UDate noon = (static_cast<double>(daysSinceEpoch) * 86400.0 + 43200.0) * 1000.0;
    return icuText([&](UChar* out, std::int32_t capacity, UErrorCode* error) {
        return udat_format(format, noon, out, capacity, nullptr, error);
    });
}

std::optional<QString> LocaleFormat::formatDaySpan(std::int64_t firstDay, std::int64_t lastDay,
                                                   const QString& localeName) {
    for (const std::int64_t day : {firstDay, lastDay})
        if (day > kMaxFormattableDays || day < -kMaxFormattableDays)
            return std::nullopt;
    thread_local ThreadFormats<IntervalFormat> formats;
    UDateIntervalFormat* format = formats.find(localeName, [&]() -> IntervalFormat {
        UErrorCode status = U_ZERO_ERROR;
        IntervalFormat opened(udtitvfmt_open(icuLocale(localeName).constData(), u"yMMMd", -1, u"UTC", -1, &status));
        return U_FAILURE(status) ? nullptr : std::move(opened);
    });
    if (!format)
        return std::nullopt;
    const auto noon = [](std::int64_t day) { return (static_cast<double>(day) * 86400.0 + 43200.0) * 1000.0; };
    return icuText([&](UChar* out, std::int32_t capacity, UErrorCode* error) {
        return udtitvfmt_format(format, noon(firstDay), noon(lastDay), out, capacity, nullptr, error);
    });
}

void CurrencyFormatter::Closer::operator()(void** format) const { unum_close(format); }

CurrencyFormatter::CurrencyFormatter(const QString& currencyCode, const QString& localeName)
    : m_format(openNumberFormat(UNUM_CURRENCY, &currencyCode, localeName).release()) {}

CurrencyFormatter::CurrencyFormatter(CurrencyFormatter&&) noexcept = default;
CurrencyFormatter& CurrencyFormatter::operator=(CurrencyFormatter&&) noexcept = default;
CurrencyFormatter::~CurrencyFormatter() = default;

const CurrencyFormatter& CurrencyFormatter::ofThisThread(const QString& currencyCode, const QString& localeName) {
    // As for the other formatters: few codes and locales are in use, and past the bound the table
    // starts again (the formatter returned is the one just built, so it is kept).
    constexpr std::size_t kBound = 64;
    thread_local std::map<QString, CurrencyFormatter> formatters;
    const QString key = currencyCode + u'|' + localeName;
    const auto found = formatters.find(key);
    if (found != formatters.end())
        return found->second;
    if (formatters.size() >= kBound)
        formatters.clear();
    return formatters.emplace(key, CurrencyFormatter(currencyCode, localeName)).first->second;
}

std::optional<QString> CurrencyFormatter::format(const Decimal& value, int minFractionDigits,
                                                 int maxFractionDigits) const {
    return formatWith(m_format.get(), value, minFractionDigits, maxFractionDigits);
}

} // namespace ledra
