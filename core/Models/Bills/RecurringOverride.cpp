/*
 * Converts a stored change to one occurrence between its struct and its database row, and prints
 * it field by field. Writing and reading address columns through the same Columns names, so the
 * two directions must be kept in step: a field added to one belongs in the other and in the
 * printer.
 */
#include "Models/Bills/RecurringOverride.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

using C = RecurringOverride::Columns;

SqlRow RecurringOverride::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::seriesId, seriesId);
    out.put(C::originalDueDate, originalDueDate);
    // Stored as text, not as the enumerator's number, so reordering the enum leaves saved rows
    // valid.
    out.put(C::action, caseName(action));
    out.put(C::overrideDate, overrideDate);
    out.put(C::overrideAmount, overrideAmount);
    out.put(C::overrideMemo, overrideMemo);
    out.put(C::enteredTransactionId, enteredTransactionId);
    return out.row();
}

// The override fields are read whatever the action is: a skipped row that holds a date keeps it,
// and deciding whether it counts is left to the caller.
RecurringOverride RecurringOverride::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored change to a scheduled occurrence could not be read.");
    return RecurringOverride{.id = in.text(C::id),
                             .seriesId = in.text(C::seriesId),
                             .originalDueDate = in.date(C::originalDueDate),
                             .action = in.enumeration(C::action, &parseRecurringOverrideAction),
                             .overrideDate = in.optionalDate(C::overrideDate),
                             .overrideAmount = in.optionalMoney(C::overrideAmount),
                             .overrideMemo = in.optionalText(C::overrideMemo),
                             .enteredTransactionId = in.optionalText(C::enteredTransactionId)};
}

void PrintTo(const RecurringOverride& o, std::ostream* out) {
    RecordPrinter(out, "RecurringOverride")
        .field("id", o.id)
        .field("seriesId", o.seriesId)
        .field("originalDueDate", o.originalDueDate)
        .custom("action", [&](std::ostream* s) { PrintTo(o.action, s); })
        .field("overrideDate", o.overrideDate)
        .field("overrideAmount", o.overrideAmount)
        .field("overrideMemo", o.overrideMemo)
        .field("enteredTransactionId", o.enteredTransactionId);
}

} // namespace ledra
