#pragma once

#include "Models/Import/CSVImportTemplate.h"
#include "Models/Values/LocalDate.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The dates a cell does not give alone, which the rest of the file tells how to read: a day and a
// month whose year is the one of the period the account facts state, and years counted in the
// Republic of China era, as Taiwanese banks write them.
namespace ledra::CSVParser {

// The days a statement covers, as its account facts state them.
struct StatementPeriod {
    LocalDate first;
    LocalDate last;
    bool operator==(const StatementPeriod&) const = default;
};

// The period stated in the first `end` rows (the account facts above the lines): the first row that
// holds exactly two dates, the first not after the second and at most 400 days before it, in one
// cell ("01/06/2024 - 30/06/2024", "Period: 113/06/01~113/06/30") or in two ("From:", "01/04/24",
// "To:", "30/04/24"). A date of three numbers is read day first or month first as `dayFirst` says;
// a first number of four digits is a year (ISO), one of three digits a year of the Republic of China.
[[nodiscard]] std::optional<StatementPeriod> statementPeriod(const std::vector<QStringList>& rows, std::size_t end,
                                                             bool dayFirst);

// The day of that month in the year that puts it within the period, else nearest to it: across a
// new year, December's days take the first year and January's the second. None for a day no year
// near the period has (31 April).
[[nodiscard]] std::optional<LocalDate> dateInPeriod(std::int64_t month, std::int64_t day,
                                                    const StatementPeriod& period);

// Columns of dates that need the rest of the file to be read, and the date format naming how they
// are written: "dd/MM" or "MM/dd" (a day and a month, the year from the stated period) or
// "yyy/MM/dd" (a year of the Republic of China era first, 1911 below the common era's).
struct DatesInContext {
    std::vector<std::int64_t> columns;
    QString format;
    bool operator==(const DatesInContext&) const = default;
};

// Looks at the first few hundred rows once.
// - A day and a month: the column's dates are all written so, most of its cells with digits are
//   such dates, a period stands above the first of them, and each falls within it or a month of
//   either end. Their order is the one that reads them all and the period: day first where both
//   do, unless month first puts more of them inside the period.
// - The Republic of China era: every date of the column has a three-digit year, each falls within
//   the 30 years before `today` and the one after it, and no other cell of their rows is a date of
//   the common era (a reference written like one beside the lines' dates is none).
// None where neither holds: the file reads as its cells alone say.
[[nodiscard]] std::optional<DatesInContext> datesInContext(const std::vector<QStringList>& rows, const LocalDate& today);

// The first `count` rows, each date of the columns `dates` names written as the ISO date of the
// common era it stands for ("2024-06-03", a time after it kept): the dates the layout guess reads.
[[nodiscard]] std::vector<QStringList> withCommonEraDates(const std::vector<QStringList>& rows,
                                                          const DatesInContext& dates, std::size_t count);

// The rows as a template of dates without their year ("dd/MM", "MM/dd") reads them: each day and
// month of its date column is given the year of the period stated above the first of them, and
// written as an ISO date. Whether any cell changed: none for another format, nor without a period.
bool addPeriodYears(std::vector<QStringList>& rows, const CSVImportTemplate& t);

} // namespace ledra::CSVParser
