#pragma once

#include "Models/Bills/RecurringSeries.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// One pending occurrence of a recurring series with its override applied and its labels resolved;
// computed by the bills service, never stored. Its identity is the series and the original
// (unadjusted) due date, so moving or re-amounting it keeps its id.
struct ScheduledOccurrence {
    RecurringSeries series{};
    LocalDate originalDueDate{};
    // The override's date for a modified occurrence that has one, else the weekend-adjusted date.
    LocalDate dueDate{};
    MoneyAmount amount{};
    std::optional<QString> memo{};
    bool isModified = false;
    // "Account" and "USD" when the series' account no longer exists.
    QString accountName{};
    QString currencyCode{};
    QString categoryLabel{};
    std::optional<QString> transferAccountName{};

    // The series id, "_" and the original due date: "A1_2025-03-05".
    [[nodiscard]] QString id() const;
    // Due strictly before `day`.
    [[nodiscard]] bool isOverdue(const LocalDate& day) const { return dueDate < day; }

    bool operator==(const ScheduledOccurrence&) const = default;
};

// The text key of an occurrence, and of its override: series id, "_", "YYYY-MM-DD".
[[nodiscard]] QString occurrenceKey(const QString& seriesId, const LocalDate& originalDueDate);

void PrintTo(const ScheduledOccurrence& occurrence, std::ostream* out);

} // namespace ledra
