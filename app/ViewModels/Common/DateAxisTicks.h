#pragma once

#include "Models/Values/LocalDate.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quillfen {

struct DateTick {
    ledra::LocalDate date;
    QString label;

    bool operator==(const DateTick&) const = default;
};

// Ticks for a date axis from `first` to `last`. A span under 62 days is ticked by days (every 1,
// 2, 7 or 14 days from `first`, labelled "Mar 7"); a longer one by the first days of months
// within it, every 1, 2, 3, 6 or 12 months (or 2, 5, 10 or 20 years) counted from January of
// year 0, so that no month is skipped between regular steps, labelled "Jan 2027" on the first tick
// and on each new year and "Feb" otherwise. As few ticks apart as keeps them to `maxTicks`.
[[nodiscard]] std::vector<DateTick> chooseDateTicks(const ledra::LocalDate& first, const ledra::LocalDate& last,
                                                    const QString& localeName, int maxTicks = 12);

// Labels for a row of month categories (one bar group a month): "Jan 2027" for the first and for
// each month in a new year, "Feb" otherwise.
[[nodiscard]] QStringList monthLabels(const std::vector<ledra::LocalDate>& months, const QString& localeName);

} // namespace quillfen
