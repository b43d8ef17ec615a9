/*
 * Picks the dates and labels for a time axis between two dates. Spans of up to 61 days get ticks
 * counted in days from the first date; longer ones get ticks on the first of a month, with labels
 * from monthLabels. Either way the smallest listed step that keeps to maxTicks is taken, or the
 * largest step when none does, in which case there can be more ticks than asked for.
 */
#include "ViewModels/Common/DateAxisTicks.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace quillfen {

namespace {

constexpr std::int64_t kLongestDaySpan = 61;

QString monthName(int month, const QLocale& locale) { return locale.monthName(month, QLocale::ShortFormat); }

QString dayLabel(const ledra::LocalDate& date, const QLocale& locale) {
    const QString month = monthName(static_cast<int>(date.month), locale);
    // English gives "Mar 5"; any other language gets the day first, followed by a dot.
    if (locale.language() == QLocale::English)
        return month + u' ' + QString::number(date.day);
    return QString::number(date.day) + QStringLiteral(". ") + month;
}

} // namespace

std::vector<DateTick> chooseDateTicks(const ledra::LocalDate& first, const ledra::LocalDate& last,
                                      const QString& localeName, int maxTicks) {
    std::vector<DateTick> ticks;
    const std::int64_t days = first.daysUntil(last);
    // Reversed dates give no ticks, while equal dates go on and give one.
    if (days < 0)
        return ticks;
    // A maxTicks of zero or less would otherwise rule out every step and force the widest.
    maxTicks = std::max(maxTicks, 2);
    const QLocale locale(localeName);
    if (days <= kLongestDaySpan) {
        constexpr std::array<std::int64_t, 4> kDaySteps{1, 2, 7, 14};
        std::int64_t step = kDaySteps.back();
        for (std::int64_t candidate : kDaySteps) {
            // For 30 days and 6 ticks, steps 1 and 2 would give 31 and 16 ticks; step 7 gives 5,
            // at offsets 0, 7, 14, 21 and 28. The last date has a tick only when the step divides
            // the span.
            if (days / candidate + 1 <= maxTicks) {
                step = candidate;
                break;
            }
        }
        for (std::int64_t offset = 0; offset <= days; offset += step) {
            const ledra::LocalDate date = first.addingDays(offset);
            ticks.push_back({date, dayLabel(date, locale)});
        }
        return ticks;
    }
    // Months counted from year 0's January, so that steps line up with quarters and years.
    const auto index = [](const ledra::LocalDate& date) { return date.year * 12 + (date.month - 1); };
    // A range that begins after the 1st starts with the next month, since the first of its own
    // month lies before the range.
    const std::int64_t from = index(first) + (first.day == 1 ? 0 : 1);
    const std::int64_t to = index(last);
    constexpr std::array<std::int64_t, 9> kMonthSteps{1, 2, 3, 6, 12, 24, 60, 120, 240};
    std::int64_t step = kMonthSteps.back();
    for (std::int64_t candidate : kMonthSteps) {
        // Rounds up to a multiple of the step: December 2024 is 24299, which step 3 raises to
        // 24300, January 2025. The loop that builds the months must round in the same way, or the
        // count tested here would not be the count drawn.
        const std::int64_t start = (from + candidate - 1) / candidate * candidate;
        if (start > to || (to - start) / candidate + 1 <= maxTicks) {
            step = candidate;
            break;
        }
    }
    std::vector<ledra::LocalDate> months;
    for (std::int64_t month = (from + step - 1) / step * step; month <= to; month += step)
        months.push_back(ledra::LocalDate{month / 12, month % 12 + 1, 1});
    const QStringList labels = monthLabels(months, localeName);
    for (std::size_t index = 0; index < months.size(); ++index)
        ticks.push_back({months[index], labels[static_cast<qsizetype>(index)]});
    return ticks;
}

QStringList monthLabels(const std::vector<ledra::LocalDate>& months, const QString& localeName) {
    const QLocale locale(localeName);
    QStringList labels;
    std::optional<std::int64_t> shownYear;
    for (const ledra::LocalDate& date : months) {
        QString label = monthName(static_cast<int>(date.month), locale);
        // An empty optional differs from any year, so the first label always names its year:
        // November 2024, January 2025 and March 2025 give "Nov 2024", "Jan 2025" and "Mar" in
        // English.
        if (date.year != shownYear) {
            label += u' ' + QString::number(date.year);
            shownYear = date.year;
        }
        labels << label;
    }
    return labels;
}

} // namespace quillfen
