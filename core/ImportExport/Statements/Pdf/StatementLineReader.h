#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra::StatementLineReader {

// The line-level readers of the PDF statement parser: amounts with their sign markers, dates at
// the start of a line, section headings, and the tests that keep totals, page furniture and
// column headings out of the rows. Pure functions; every pattern is compiled once.

// One amount found in a piece of text.
struct AmountToken {
    // As printed: "(12.34)", "-12.34" and "12.34-" are negative; a CR or DR suffix is not applied.
    MoneyAmount amount;
    // The match in the searched text, from the first character of the amount (a "(", sign or
    // "$") to the end of the optional CR or DR suffix.
    qsizetype start = 0;
    qsizetype end = 0;
    bool hasExplicitPlus = false;
    bool hasExplicitMinus = false;
    bool isCreditSuffix = false;
    bool isDebitSuffix = false;
};

// Every amount with exactly two decimals, in text order. Text holding a run of digits and commas
// too long for any amount yields none.
[[nodiscard]] std::vector<AmountToken> extractAmounts(const QString& text);

// How a date printed without a year gets one.
struct YearContext {
    // The year used when no statement period helps.
    std::int64_t fallbackYear = 2000;
    std::optional<LocalDate> periodStart;
    std::optional<LocalDate> periodEnd;
    // A date that took the fallback year and would fall after this day moves back a year, so a
    // statement without a period never yields rows in the future.
    std::optional<LocalDate> latest;
};

// "01/05/2024", "1-5-24", "01/05", "Jan 5", "Sept 5, 2024" (full stops, commas and asterisks
// ignored). A day past the month's end is clamped to it; a month outside 1 to 12, a day outside
// 1 to 31 or a written year outside 1990 to 2100 is no date.
[[nodiscard]] std::optional<LocalDate> parseFlexibleDate(const QString& text, const YearContext& years);

struct LeadingDate {
    LocalDate date;
    // Just after the date and a trailing "*".
    qsizetype end = 0;
};

[[nodiscard]] std::optional<LeadingDate> extractLeadingDate(const QString& line, const YearContext& years);

enum class SectionKind { activity, deposits, withdrawals, paymentsAndCredits, purchases, feesAndInterest };

struct SectionHeading {
    SectionKind kind = SectionKind::activity;
    // The heading as written, white space collapsed.
    QString title;
};

// A short line naming a statement section ("Payments and Credits", "Withdrawals"); a dated line,
// one with two amounts or one longer than 68 characters is never a heading.
[[nodiscard]] std::optional<SectionHeading> detectSectionHeader(const QString& line, bool isCreditCard);

// Totals, balances, page markers ("Page 2 of 5"), column headings and service texts; takes the
// lower-cased line.
[[nodiscard]] bool isNoiseOrSummaryLine(const QString& lowerLine);

// A short undated line without amounts that is no heading or furniture: the wrapped rest of the
// description above it.
[[nodiscard]] bool isLikelyContinuationMemo(const QString& line);

} // namespace ledra::StatementLineReader
