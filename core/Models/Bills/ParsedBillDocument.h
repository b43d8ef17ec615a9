#pragma once

#include "Models/Bills/RecurrenceFrequency.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// What the bill reader proposes for recording one bill, for the user to confirm or change.
struct ParsedBillDocument {
    // Never empty: falls back to the file's name, or to "Utility Bill".
    QString billerName;
    // The best-scored amount due, and up to five distinct amounts, best first.
    std::optional<MoneyAmount> amountDue;
    std::vector<MoneyAmount> candidateAmounts;
    // The best-scored due date, and up to four distinct dates, best first.
    std::optional<LocalDate> dueDate;
    std::vector<LocalDate> candidateDates;
    // "Account #..." or "Invoice #...".
    std::optional<QString> referenceMemo;
    std::optional<QString> suggestedCategoryId;
    // The category's full name ("Bills & Utilities : Internet").
    std::optional<QString> suggestedCategoryName;
    // The active recurring series the bill belongs to.
    std::optional<QString> matchedSeriesId;
    // The matched series' frequency, else monthly.
    RecurrenceFrequency suggestedFrequency = RecurrenceFrequency::monthly;
    // The text read, with every line break made a line feed.
    QString rawText;

    bool operator==(const ParsedBillDocument&) const = default;
};

void PrintTo(const ParsedBillDocument& bill, std::ostream* out);

} // namespace ledra
