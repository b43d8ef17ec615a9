#pragma once

#include "Models/Bills/ScheduledOccurrence.h"
#include "Models/Values/LocalDate.h"

#include <QString>

#include <vector>

namespace quillfen::BillsScreenText {

// The Upcoming list's three groups, each in the order of the list it came from: due before today,
// due today through today plus 14 days, and due later.
struct UpcomingSections {
    std::vector<ledra::ScheduledOccurrence> overdue;
    std::vector<ledra::ScheduledOccurrence> dueSoon;
    std::vector<ledra::ScheduledOccurrence> later;
};
[[nodiscard]] UpcomingSections partitionUpcoming(const std::vector<ledra::ScheduledOccurrence>& occurrences,
                                                 const ledra::LocalDate& today);

// The currency the occurrences share, or "USD" when they are in several (or none).
[[nodiscard]] QString sharedCurrency(const std::vector<ledra::ScheduledOccurrence>& occurrences);
// "2 overdue items (net +$60.00)": the count and the signed sum of the amounts; empty when there
// are none. Throws std::overflow_error when the sum leaves the range of money.
[[nodiscard]] QString overdueBannerText(const std::vector<ledra::ScheduledOccurrence>& overdue);

// Day 1 of the month `delta` months from `month`'s, across year ends.
[[nodiscard]] ledra::LocalDate shiftedMonth(const ledra::LocalDate& month, int delta);
// Day 1 of the month of `day`.
[[nodiscard]] ledra::LocalDate firstOfMonth(const ledra::LocalDate& day);
// How many empty cells come before day 1 on a grid that starts on Sunday (0 to 6).
[[nodiscard]] int leadingBlanks(const ledra::LocalDate& firstOfMonth);
// "March 2026" in the user's locale.
[[nodiscard]] QString monthTitle(const ledra::LocalDate& firstOfMonth);

// "Checking • Utilities : Electric" under an occurrence's name: its account's and its category's
// names in that order from the left, each written right to left reading in its own direction.
[[nodiscard]] QString accountAndCategory(const ledra::ScheduledOccurrence& occurrence);

// "Skipped Rent for 3/1/26".
[[nodiscard]] QString skippedToast(const ledra::ScheduledOccurrence& occurrence);

} // namespace quillfen::BillsScreenText
