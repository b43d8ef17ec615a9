/*
 * Turns occurrences and dates into the groups, month steps and wording that the bills screens
 * show. The functions keep no state and take today's date or the month as an argument where they
 * need one, so the same input gives the same grouping.
 */
#include "Views/Bills/BillsScreenText.h"

#include "Models/Values/MoneyAmount.h"
#include "Services/Common/CountedNoun.h"
#include "Views/Common/NameDirection.h"
#include "Views/Common/PlanningWidgets.h"

#include <QDate>
#include <QLocale>

namespace quillfen::BillsScreenText {

UpcomingSections partitionUpcoming(const std::vector<ledra::ScheduledOccurrence>& occurrences,
                                   const ledra::LocalDate& today) {
    UpcomingSections sections;
    // Both ends of the middle group are included: with today at March 1, an item due March 1 or
    // March 15 is due soon, one due March 16 is later, and one due February 28 is overdue.
    const ledra::LocalDate soonEnd = today.addingDays(14);
    for (const ledra::ScheduledOccurrence& occurrence : occurrences) {
        if (occurrence.dueDate < today)
            sections.overdue.push_back(occurrence);
        else if (occurrence.dueDate <= soonEnd)
            sections.dueSoon.push_back(occurrence);
        else
            sections.later.push_back(occurrence);
    }
    return sections;
}

QString sharedCurrency(const std::vector<ledra::ScheduledOccurrence>& occurrences) {
    if (occurrences.empty())
        return QStringLiteral("USD");
    const QString first = occurrences.front().currencyCode;
    for (const ledra::ScheduledOccurrence& occurrence : occurrences)
        if (occurrence.currencyCode != first)
            return QStringLiteral("USD");
    // A shared but empty code also falls back to "USD".
    return first.isEmpty() ? QStringLiteral("USD") : first;
}

QString overdueBannerText(const std::vector<ledra::ScheduledOccurrence>& overdue) {
    if (overdue.empty())
        return {};
    ledra::MoneyAmount net;
    for (const ledra::ScheduledOccurrence& occurrence : overdue)
        net += occurrence.amount;
    const auto count = static_cast<qint64>(overdue.size());
    return countedNoun(count, QStringLiteral("overdue item")) + QStringLiteral(" (net ") +
           net.formatted(sharedCurrency(overdue), false, false) + QStringLiteral(")");
}

ledra::LocalDate shiftedMonth(const ledra::LocalDate& month, int delta) {
    // Months are counted from year 0 so that a step is plain addition. March 2026 with delta -3
    // gives 2026 * 12 + 2 - 3 = 24311, which splits into year 2025 and rest 11, so December 2025.
    const std::int64_t index = month.year * 12 + (month.month - 1) + delta;
    // Floor division, so that a step back from January of year 0 still lands in December.
    std::int64_t year = index / 12;
    std::int64_t rest = index % 12;
    if (rest < 0) {
        rest += 12;
        --year;
    }
    return {year, rest + 1, 1};
}

ledra::LocalDate firstOfMonth(const ledra::LocalDate& day) { return {day.year, day.month, 1}; }

int leadingBlanks(const ledra::LocalDate& firstOfMonth) {
    // dayOfWeek counts Monday as 1 and Sunday as 7; a Sunday start has no blank.
    return firstOfMonth.dayOfWeek() % 7;
}

QString monthTitle(const ledra::LocalDate& firstOfMonth) {
    // Day 1 is passed whatever day the argument holds.
    const QDate date(static_cast<int>(firstOfMonth.year), static_cast<int>(firstOfMonth.month), 1);
    return QLocale().toString(date, QStringLiteral("MMMM yyyy"));
}

QString accountAndCategory(const ledra::ScheduledOccurrence& occurrence) {
    return isolatedName(occurrence.accountName) + QStringLiteral(" \u2022 ") + isolatedName(occurrence.categoryLabel);
}

QString skippedToast(const ledra::ScheduledOccurrence& occurrence) {
    return QStringLiteral("Skipped ") + occurrence.series.name + QStringLiteral(" for ") +
           occurrence.dueDate.formattedShort();
}

} // namespace quillfen::BillsScreenText
