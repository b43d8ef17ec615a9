#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace ledra {

class Decimal;

enum class DateStyle {
    shortDate,    // "3/7/2024" in US English: the locale's short order, always with the whole year
    mediumDate,   // "Mar 7, 2024" in US English
    dayMonth,     // "Mar 7" in US English, "7 Mar" in British English: the day and month without the year
    dayMonthYear, // "Mar 7, 2024" in US English, "7. März 2024" in German: the day-and-month form with the year
};

// Locale-aware number, currency and date text through ICU, the formatter whose output the
// screens and sentences expect. Every function takes the locale name explicitly so that results
// do not depend on hidden state; `userLocaleName` supplies the user's. Each call builds its own
// formatter, so all of them may run on any thread.
class LocaleFormat {
public:
    LocaleFormat() = delete;

    // The user's locale as an ICU name such as "en_US" or "de_DE", read at the time of the call from
    // Qt's default locale (the system's unless the program set another). The C and POSIX locales (a
    // bare build or CI machine) count as "en_US".
    [[nodiscard]] static QString userLocaleName();
    // Makes Qt's default locale, which date and number fields follow, the one userLocaleName()
    // names, so those fields agree with the rest of the text (US English under C or POSIX).
    static void applyUserLocaleToQt();

    // Currency style for `currencyCode` ("USD"): the locale decides symbol, placement, grouping,
    // separators and negative form. None when ICU cannot format it.
    [[nodiscard]] static std::optional<QString> formatCurrency(const Decimal& value, const QString& currencyCode,
                                                               int minFractionDigits, int maxFractionDigits,
                                                               const QString& localeName);
    // Short compact currency form for an axis or a tight label ("$1.2M" in US English, "1,2 Mio. $"
    // in German) with at most `maxFractionDigits` digits after the shortened figure. None when ICU
    // cannot format it.
    [[nodiscard]] static std::optional<QString> formatCompactCurrency(const Decimal& value, const QString& currencyCode,
                                                                      int maxFractionDigits, const QString& localeName);
    // The locale's percent form of a fraction (0.035 is "3.5%" in US English, "3,5 %" in German).
    [[nodiscard]] static std::optional<QString> formatPercent(const Decimal& fraction, int minFractionDigits,
                                                              int maxFractionDigits, const QString& localeName);
    // Decimal style with the locale's own grouping. Extra digits round half to even.
    [[nodiscard]] static std::optional<QString> formatDecimal(const Decimal& value, int minFractionDigits,
                                                              int maxFractionDigits, const QString& localeName);
    // The date style for a day counted from 1970-01-01 in the proleptic Gregorian calendar, shown
    // in the locale's default calendar (without the Julian switch of 1582, so days before it show
    // as the stored text says). None outside about +-270,000 years.
    [[nodiscard]] static std::optional<QString> formatDay(std::int64_t daysSinceEpoch, DateStyle style,
                                                          const QString& localeName);
    // The days from `firstDay` through `lastDay` (counted as formatDay counts them) as one span in
    // the medium style, written as the locale writes a span: "Jan 1 – Jun 15, 2026" in US
    // English, "1 Jan – 15 Jun 2026" in British English; a span of one day is that day alone
    // ("Jan 1, 2026"). None outside formatDay's range.
    [[nodiscard]] static std::optional<QString> formatDaySpan(std::int64_t firstDay, std::int64_t lastDay,
                                                              const QString& localeName);

    // The signs the locale writes numbers with: the decimal sign ("," in German) and the grouping
    // sign ("." in German, a narrow no-break space in French).
    [[nodiscard]] static QChar decimalSign(const QString& localeName);
    [[nodiscard]] static QChar groupingSign(const QString& localeName);

    // A number typed in the locale's own form, rewritten as plain digits with at most one "." and a
    // leading "-" (the form the plain readers take): under de_DE "1.250,5" gives "1250.5" and
    // "(12,50 €)" gives "-12.50". The text may carry "$", "€", "£" or "¥", a leading sign or
    // accountant's parentheses. Grouping signs are accepted only in the integer part and only in
    // the locale's group sizes, so that text written for another locale ("12.50" under de_DE) is
    // refused rather than read as a different number. None when the text is not such a number.
    [[nodiscard]] static std::optional<QString> plainNumberText(QStringView typed, const QString& localeName);
    // Plain number text ("-1250.5") written with the locale's decimal sign ("-1250,5" under de_DE),
    // without grouping: the form a field shows a number in for editing, which plainNumberText reads
    // back to the same digits.
    [[nodiscard]] static QString editNumberText(const QString& plain, const QString& localeName);
};

// Currency text of one currency in one locale for many amounts, from one ICU formatter: building
// the formatter costs far more than formatting with it. Each text is that of
// LocaleFormat::formatCurrency with the same code and locale. For one thread at a time.
class CurrencyFormatter {
public:
    CurrencyFormatter(const QString& currencyCode, const QString& localeName);
    CurrencyFormatter(CurrencyFormatter&&) noexcept;
    CurrencyFormatter& operator=(CurrencyFormatter&&) noexcept;
    ~CurrencyFormatter();

    [[nodiscard]] std::optional<QString> format(const Decimal& value, int minFractionDigits,
                                                int maxFractionDigits) const;

    // The formatter that the calling thread keeps for the code and locale, built on its first use;
    // valid until the thread's next call.
    [[nodiscard]] static const CurrencyFormatter& ofThisThread(const QString& currencyCode, const QString& localeName);

private:
    struct Closer {
        void operator()(void** format) const;
    };
    // ICU's formatter (a UNumberFormat, which ICU's C interface declares as void*); none when ICU
    // could not build it for the code and locale.
    std::unique_ptr<void*, Closer> m_format;
};

} // namespace ledra
