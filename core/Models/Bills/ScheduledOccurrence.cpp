/*
 * Builds the text key that identifies an occurrence and prints occurrences for diagnosis.
 */
#include "Models/Bills/ScheduledOccurrence.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

// The original date keeps the key stable: an occurrence of series A1 moved from 2025-03-08 to
// 2025-03-10 is still "A1_2025-03-08".
QString occurrenceKey(const QString& seriesId, const LocalDate& originalDueDate) {
    return seriesId + u'_' + originalDueDate.isoString();
}

QString ScheduledOccurrence::id() const { return occurrenceKey(series.id, originalDueDate); }

void PrintTo(const ScheduledOccurrence& o, std::ostream* out) {
    // The series appears only through the id, though equality compares all of it.
    RecordPrinter(out, "ScheduledOccurrence")
        .field("id", o.id())
        .field("dueDate", o.dueDate)
        .field("amount", o.amount)
        .field("memo", o.memo)
        .field("isModified", o.isModified)
        .field("accountName", o.accountName)
        .field("currencyCode", o.currencyCode)
        .field("categoryLabel", o.categoryLabel)
        .field("transferAccountName", o.transferAccountName);
}

} // namespace ledra
