#pragma once

#include "Models/Loans/AmortizationRow.h"
#include "Models/Loans/CurtailmentImpactSummary.h"
#include "Models/Loans/DebtReductionPlan.h"
#include "Models/Loans/LoanScheduleSummary.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillfen {

// The colours the loan screens give their figures; the views map them to the palette.
enum class LoanTint { primary, secondary, green, orange, red, blue, purple, pink, teal, accent };

// A metric tile of the loans screens: its value is already formatted; the subtitle may be empty.
struct LoanKPI {
    QString title;
    QString value;
    QString subtitle;
    LoanTint tint = LoanTint::primary;
    bool operator==(const LoanKPI&) const = default;
};

// One part of the next payment, as the breakdown bar and its legend show it.
struct LoanBreakdownEntry {
    QString label;
    ledra::MoneyAmount amount;
    LoanTint tint = LoanTint::primary;
    bool operator==(const LoanBreakdownEntry&) const = default;
};

// The largest amount a money field of the loan screens takes; anything above it is refused rather
// than stored, so every preview sum over such fields stays far inside the range of money.
[[nodiscard]] ledra::MoneyAmount largestLoanAmount();

// Text forms shared by the loan screens. Money is written in the loan account's currency, with no
// plus sign and no sub-cents; a figure that cannot be worked out reads "—".
namespace loantext {
[[nodiscard]] QString money(ledra::MoneyAmount amount, const QString& currencyCode);
// printf's "%.Nf" followed by `suffix`, or "—" when the value is not finite.
[[nodiscard]] QString percent(double value, int fractionDigits, const QString& suffix = QStringLiteral("%"));
// Text that is not made of two groups of words gets "—" on overflow: the guard around a sum.
template <typename F> [[nodiscard]] QString orDash(F&& make) {
    try {
        return make();
    } catch (const std::overflow_error&) {
        return QStringLiteral("—");
    }
}
} // namespace loantext

// "Home Mortgage (Mortgage • 6.250%)".
[[nodiscard]] QString loanPickerEntry(const ledra::LoanScheduleSummary& loan);
// "Home Mortgage ↔ Lake Cottage", or the account name alone without a linked asset.
[[nodiscard]] QString propertyPickerEntry(const ledra::LoanScheduleSummary& loan);

// The four tiles of the Loans tab.
[[nodiscard]] std::vector<LoanKPI> loanTiles(const ledra::LoanScheduleSummary& loan);
// The four tiles of the debt planner, amounts in `currencyCode`.
[[nodiscard]] std::vector<LoanKPI> plannerTiles(const ledra::DebtReductionPlan& plan, const QString& currencyCode);

// At most about 60 rows of the schedule for the chart: every (n / 60)th row and always the last.
[[nodiscard]] std::vector<ledra::AmortizationRow> sampleAmortization(const std::vector<ledra::AmortizationRow>& rows);

struct ScheduleColumns {
    bool pmi = false;
    bool ltv = false;
};
[[nodiscard]] ScheduleColumns scheduleColumns(const ledra::LoanScheduleSummary& loan);

// The parts of the next payment above zero, in the bar's order.
[[nodiscard]] std::vector<LoanBreakdownEntry> breakdownEntries(const ledra::LoanScheduleSummary& loan);
// Widths of the bar's segments: shares of the width left after 2-point gaps, none under 4 points.
[[nodiscard]] std::vector<double> breakdownSegmentWidths(const std::vector<LoanBreakdownEntry>& entries, double width);

// The whole-unit part of a slider value as money (123.45 gives 123.00); zero for values that are
// not finite or not above zero.
[[nodiscard]] ledra::MoneyAmount wholeUnits(double units);
// The effect of paying `extraDollars` (whole units) every month instead of no extra; none at zero.
[[nodiscard]] std::optional<ledra::CurtailmentImpactSummary>
simulateCurtailment(const ledra::LoanScheduleSummary& loan, double extraDollars, ledra::LocalDate today);

// The amount as a floating-point number of currency units, for charts only.
[[nodiscard]] double chartUnits(ledra::MoneyAmount amount);

} // namespace quillfen
