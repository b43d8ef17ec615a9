/*
 * Builds expense reports from fresh input and carries them to and from database rows. New values
 * go through make, which cleans the texts; toRow and fromRow use the same column constants and
 * clean nothing, so a stored report comes back as it was saved. The status crosses the database as
 * its case name.
 */
#include "Models/Expenses/ExpenseReport.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"
#include "Models/Records/RecordSupport.h"

namespace ledra {

using C = ExpenseReport::Columns;

// The status and the two dates are taken as given and not checked against each other; the caller
// keeps them in agreement.
ExpenseReport ExpenseReport::make(QString id, const QString& title, const std::optional<QString>& employerOrClient,
                                  ExpenseReportStatus status, std::optional<LocalDate> submittedDate,
                                  std::optional<LocalDate> reimbursedDate, const std::optional<QString>& notes,
                                  QDateTime createdAt, QDateTime updatedAt) {
    // A title of "  Trip " becomes "Trip". Input of only spaces gives an empty title but absent
    // notes. Designated initializers must follow the declaration order of the fields.
    return ExpenseReport{.id = std::move(id),
                         .title = title.trimmed(),
                         .employerOrClient = nilIfBlank(employerOrClient),
                         .status = status,
                         .submittedDate = submittedDate,
                         .reimbursedDate = reimbursedDate,
                         .notes = nilIfBlank(notes),
                         .createdAt = std::move(createdAt),
                         .updatedAt = std::move(updatedAt)};
}

SqlRow ExpenseReport::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::title, title);
    out.put(C::employerOrClient, employerOrClient);
    // Stored as text such as "partiallyReimbursed", not as a number, so reordering the enumerators
    // leaves saved rows valid.
    out.put(C::status, caseName(status));
    out.put(C::submittedDate, submittedDate);
    out.put(C::reimbursedDate, reimbursedDate);
    out.put(C::notes, notes);
    out.put(C::createdAt, createdAt);
    out.put(C::updatedAt, updatedAt);
    return out.row();
}

// The message given to the reader is the one its error carries. Status text goes through
// parseExpenseReportStatus, the inverse of the caseName call in toRow.
ExpenseReport ExpenseReport::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored expense report could not be read.");
    return ExpenseReport{
        .id = in.text(C::id),
        .title = in.text(C::title),
        .employerOrClient = in.optionalText(C::employerOrClient),
        .status = in.enumeration(C::status, &parseExpenseReportStatus),
        .submittedDate = in.optionalDate(C::submittedDate),
        .reimbursedDate = in.optionalDate(C::reimbursedDate),
        .notes = in.optionalText(C::notes),
        .createdAt = in.timestamp(C::createdAt),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

void PrintTo(const ExpenseReport& r, std::ostream* out) {
    RecordPrinter(out, "ExpenseReport")
        .field("id", r.id)
        .field("title", r.title)
        .field("employerOrClient", r.employerOrClient)
        .custom("status", [&](std::ostream* o) { PrintTo(r.status, o); })
        .field("submittedDate", r.submittedDate)
        .field("reimbursedDate", r.reimbursedDate)
        .field("notes", r.notes)
        .field("createdAt", r.createdAt)
        .field("updatedAt", r.updatedAt);
}

} // namespace ledra
