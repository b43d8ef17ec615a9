/*
 * Converts an import batch to and from database rows and JSON objects. One writing template and
 * one reading template serve both forms, each taking the matching row or JSON class and the shared
 * column names. Printing reuses the JSON form.
 */
#include "Models/ImportBatch.h"

#include "Models/RecordJsonReader.h"
#include "Models/RecordJsonWriter.h"
#include "Models/RecordRowReader.h"
#include "Models/RecordRowWriter.h"

#include <QJsonDocument>

#include <ostream>

namespace ledra {

using C = ImportBatch::Columns;

namespace {

// Rows and JSON objects are written by the same field list so the two forms cannot drift apart.
template <typename Writer> void writeFields(const ImportBatch& b, Writer& w) {
    w.text(C::id, b.id);
    w.text(C::accountId, b.accountId);
    w.text(C::sourceFormat, caseName(b.sourceFormat));
    w.text(C::fileName, b.fileName);
    w.timestamp(C::importedAt, b.importedAt);
    w.integer(C::totalCount, b.totalCount);
    w.integer(C::skippedDuplicateCount, b.skippedDuplicateCount);
}

// Reader is deduced as const for the row reader, which fromRow declares const, and as non-const
// for the JSON reader.
template <typename Reader> ImportBatch readFields(Reader& r) {
    // The values fill the members by position, so this order must follow the declaration order of
    // ImportBatch. The format text must match a case name exactly: "ofx" parses, "OFX" does not.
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
    return std::move(w).row();
}

ImportBatch ImportBatch::fromRow(const SqlRow& row) {
    const RecordRowReader r(row, kTable);
    return readFields(r);
}

QJsonObject ImportBatch::toJson() const {
    RecordJsonWriter w;
    writeFields(*this, w);
    return std::move(w).object();
}

std::optional<ImportBatch> ImportBatch::fromJson(const QJsonObject& object) {
    RecordJsonReader r(object);
    ImportBatch value = readFields(r);
    // The batch is built before this test, so a failed read has already filled it; it must not
    // leave the function until the reader reports success.
    if (!r.ok()) return std::nullopt;
    return value;
}

void PrintTo(const ImportBatch& batch, std::ostream* os) {
    *os << QJsonDocument(batch.toJson()).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace ledra
