#pragma once

#include "Models/Tax/TaxBracketSchedule.h"
#include "Models/Tax/TaxFormRecord.h"
#include "Models/Tax/TaxHubModels.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <optional>

// The texts the tax hub's screens compose from its figures. Pure functions: amounts always in US
// dollars, rates through fixedDecimalText, years as plain digits.
namespace quillfen::taxtexts {

// The amount as the tax screens show every amount: US dollars, rounded to cents.
[[nodiscard]] QString usd(ledra::MoneyAmount amount, bool showPlusSign = false);
// "%.Nf%%": "22%", "12.5%".
[[nodiscard]] QString percent(double value, int fractionDigits);
// A year as plain digits, never grouped.
[[nodiscard]] QString year(std::int64_t value);
// "1 form", "0 forms": the noun in the singular for exactly one.
[[nodiscard]] QString counted(std::int64_t count, const QString& noun);

// The line a screen shows when the figures of `taxYear`, worked with `schedule`, come from another
// year's built-in tables ("2027 uses the 2026 tables, the newest built in; install a tax-table
// package for 2027"); none when the schedule is the year's own.
[[nodiscard]] std::optional<QString> borrowedTablesLine(std::int64_t taxYear,
                                                        const ledra::TaxBracketSchedule& schedule);
// The line a screen shows when the stored state rate of the summary's year is no rate (outside 0
// to 100 %, which no editor writes), so the hub estimates no state tax from it; none otherwise.
[[nodiscard]] std::optional<QString> stateRateLine(const ledra::TaxYearComputedSummary& summary);
// "Switch to 2027", or "Switch to 2027 (2026 tables)" when that year's schedule is borrowed.
[[nodiscard]] QString switchYearText(std::int64_t taxYear, const ledra::TaxBracketSchedule& schedule);

// The fourth tile's subtitle on the single-year overview.
[[nodiscard]] QString headroomSubtitle(const ledra::TaxYearComputedSummary& summary);
// The sentence under the bracket card's title.
[[nodiscard]] QString headroomBannerText(const ledra::TaxYearComputedSummary& summary);
// "$0.00 – $23,850.00", or "$751,600.00+" for the open top bracket.
[[nodiscard]] QString bracketRangeLabel(const ledra::TaxBracketSlice& slice);
// How much of its own bracket a slice fills, from 0 to 1.
[[nodiscard]] double bracketFillFraction(const ledra::TaxBracketSlice& slice);

// The forms table's key figures.
[[nodiscard]] QString primaryFigureLabel(const ledra::TaxFormRecord& form);
[[nodiscard]] std::optional<QString> secondaryFigureLabel(const ledra::TaxFormRecord& form);

} // namespace quillfen::taxtexts
