/*
 * Converts a yearly budget between its struct and its database row, and prints it. Both directions
 * use the same column names, so a new field must be added to each.
 */
#include "Models/Budget/Budget.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

using C = Budget::Columns;

// Copies the fields unchanged, updatedAt included; the caller sets the timestamps beforehand.
SqlRow Budget::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::name, name);
    out.put(C::year, year);
    out.put(C::isActive, isActive);
    out.put(C::createdAt, createdAt);
    out.put(C::updatedAt, updatedAt);
    return out.row();
}

// The year is taken as stored, with no range check here, and an inactive budget is read like an
// active one.
Budget Budget::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored budget could not be read.");
    return Budget{.id = in.text(C::id),
                  .name = in.text(C::name),
                  .year = in.integer(C::year),
                  .isActive = in.boolean(C::isActive),
                  .createdAt = in.timestamp(C::createdAt),
                  .updatedAt = in.timestamp(C::updatedAt)};
}

void PrintTo(const Budget& b, std::ostream* out) {
    RecordPrinter(out, "Budget")
        .field("id", b.id)
        .field("name", b.name)
        .field("year", b.year)
        .field("isActive", b.isActive)
        .field("createdAt", b.createdAt)
        .field("updatedAt", b.updatedAt);
}

} // namespace ledra
