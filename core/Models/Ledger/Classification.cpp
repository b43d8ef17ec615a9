/*
 * Converts a classification to and from a database row and a JSON object, and prints it. Both
 * forms go through the same pair of field templates, so they share keys and fields; only the
 * writer or reader passed in differs.
 */
#include "Models/Ledger/Classification.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

namespace {

using C = Classification::Columns;

// What is put here must be read under the same key in readFields, or a round trip loses the value.
template <typename Writer> void writeFields(const Classification& c, Writer& out) {
    out.put(C::id, c.id);
    out.put(C::name, c.name);
    out.put(C::parentId, c.parentId);
    out.put(C::sortOrder, c.sortOrder);
}

// Reader is deduced as const for the row reader and non-const for the JSON reader, which is why
// the parameter is a plain Reader&.
template <typename Reader> Classification readFields(Reader& in) {
    return Classification{
        .id = in.text(C::id),
        .name = in.text(C::name),
        .parentId = in.optionalText(C::parentId),
        .sortOrder = in.integer(C::sortOrder),
    };
}

} // namespace

SqlRow Classification::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

Classification Classification::fromRow(const SqlRow& row) {
    // Users know classifications as tags.
    const RecordRowReader in(row, "A stored tag could not be read.");
    return readFields(in);
}

QJsonObject Classification::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<Classification> Classification::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    Classification classification = readFields(in);
    // The reader reports failure through ok() and not through the fields themselves, so the result
    // must not be used before this test.
    if (!in.ok()) return std::nullopt;
    return classification;
}

void PrintTo(const Classification& c, std::ostream* out) {
    RecordPrinter(out, "Classification")
        .field("id", c.id)
        .field("name", c.name)
        .field("parentId", c.parentId)
        .field("sortOrder", c.sortOrder);
}

} // namespace ledra
