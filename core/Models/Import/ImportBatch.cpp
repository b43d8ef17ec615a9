/*
 * Converts an import batch to and from a database row and a JSON object. Both directions go
 * through one pair of templates, which take the row or the JSON reader or writer as a parameter,
 * so column names double as JSON keys. The two forms differ in how a failed read surfaces: the row
 * reader throws, while the JSON reader is asked afterwards.
 */
#include "Models/Import/ImportBatch.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

using C = ImportBatch::Columns;

namespace {

// Rows and JSON objects are written by the same field list so the two forms cannot drift apart.
template <typename Writer> void writeFields(const ImportBatch& b, Writer& w) {
    w.put(C::id, b.id);
    w.put(C::accountId, b.accountId);
    w.put(C::sourceFormat, caseName(b.sourceFormat));
    w.put(C::fileName, b.fileName);
    w.put(C::importedAt, b.importedAt);
    w.put(C::totalCount, b.totalCount);
    w.put(C::skippedDuplicateCount, b.skippedDuplicateCount);
}

// Values are matched to members by position, so this order must follow the declaration order in
// the struct. Swapping the two counts, or two of the texts, would still compile and silently mix
// them up.
template <typename Reader> ImportBatch readFields(Reader& r) {
    return ImportBatch{r.text(C::id),
                       r.text(C::accountId),
                       r.enumeration(C::sourceFormat, &parseStatementFormat),
                       r.text(C::fileName),
                       r.timestamp(C::importedAt),
                       r.integer(C::totalCount),
                       r.integer(C::skippedDuplicateCount)};
}

} // namespace

SqlRow ImportBatch::toRow() const {
    RecordRowWriter w;
    writeFields(*this, w);
    return w.row();
}

ImportBatch ImportBatch::fromRow(const SqlRow& row) {
    const RecordRowReader r(row, "A stored import batch could not be read.");
    return readFields(r);
}

QJsonObject ImportBatch::toJson() const {
    RecordJsonWriter w;
    writeFields(*this, w);
    return w.object();
}

std::optional<ImportBatch> ImportBatch::fromJson(const QJsonObject& object) {
    RecordJsonReader r(object);
    ImportBatch value = readFields(r);
    // The reads above return something even after a failure, so the value may be used only once
    // ok() has confirmed them.
    if (!r.ok()) return std::nullopt;
    return value;
}

void PrintTo(const ImportBatch& b, std::ostream* out) {
    RecordPrinter(out, "ImportBatch")
        .field("id", b.id)
        .field("accountId", b.accountId)
        .custom("sourceFormat", [&](std::ostream* o) { PrintTo(b.sourceFormat, o); })
        .field("fileName", b.fileName)
        .field("importedAt", b.importedAt)
        .field("totalCount", b.totalCount)
        .field("skippedDuplicateCount", b.skippedDuplicateCount);
}

} // namespace ledra
