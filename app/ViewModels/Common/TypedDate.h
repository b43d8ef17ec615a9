#pragma once

#include "Models/Values/LocalDate.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QLocale;

namespace quillfen {

// Reading and writing the dates people type. One form is shown everywhere: the locale's short
// date with the whole year ("12/5/2026" in US English, "05.12.2026" in German). Typed text is read
// in the locale's order of day, month and year with any separators ("12/05/2026", "12-5-26",
// "12.5.2026"), or as year-month-day when it starts with four digits ("2026-12-05"). A two-digit
// year means 2000 to 2099. Text that does not name one real day ("2/30/2026", "13/1/2026",
// "12/5/202") is refused, never moved to a neighbouring day.
namespace TypedDate {

[[nodiscard]] std::optional<ledra::LocalDate> parse(const QString& text, const QLocale& locale);
[[nodiscard]] std::optional<ledra::LocalDate> parse(const QString& text);
// The shown form, as a QDate/QLocale format ("M/d/yyyy" in US English).
[[nodiscard]] QString displayFormat(const QLocale& locale);
// The shown form in words, its separators kept: "month/day/year" in US English, "day.month.year"
// in German.
[[nodiscard]] QString formWords(const QLocale& locale);
[[nodiscard]] QString formWords();
[[nodiscard]] QString format(const ledra::LocalDate& date, const QLocale& locale);
[[nodiscard]] QString format(const ledra::LocalDate& date);
// A moment as the same short date followed by the locale's short time ("3/7/2024 4:05 PM").
[[nodiscard]] QString formatMoment(const QDateTime& moment, const QLocale& locale);
[[nodiscard]] QString formatMoment(const QDateTime& moment);

} // namespace TypedDate

} // namespace quillfen
