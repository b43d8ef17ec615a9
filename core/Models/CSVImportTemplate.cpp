/*
 * Converts a CSV import template to and from a database row and a JSON object. Both directions run
 * through a pair of templates, writeFields and readFields, which take whichever writer or reader
 * the caller passes and use the same column names for either form. A new field therefore has to be
 * added to both.
 */
#include "Models/CSVImportTemplate.h"

#include "Models/RecordJsonReader.h"
#include "Models/RecordJsonWriter.h"
#include "Models/RecordRowReader.h"
#include "Models/RecordRowWriter.h"

#include <QJsonDocument>

#include <ostream>

namespace ledra {

using C = CSVImportTemplate::Columns;

namespace {

// Rows and JSON objects are written by the same field list so the two forms cannot drift apart.
template <typename Writer> void writeFields(const CSVImportTemplate& t, Writer& w) {
    w.text(C::id, t.id);
    w.text(C::name, t.name);
    w.boolean(C::hasHeaderRow, t.hasHeaderRow);
    w.text(C::delimiter, t.delimiter);
    w.integer(C::dateColumn, t.dateColumn);
    w.text(C::dateFormat, t.dateFormat);
    w.integer(C::payeeColumn, t.payeeColumn);
    // From here to categoryColumn the positions are optional and are read back with
    // optionalInteger, unlike dateColumn and payeeColumn.
    w.integer(C::memoColumn, t.memoColumn);
    w.integer(C::amountColumn, t.amountColumn);
    w.integer(C::debitColumn, t.debitColumn);
    w.integer(C::creditColumn, t.creditColumn);
    w.integer(C::numberColumn, t.numberColumn);
    w.integer(C::categoryColumn, t.categoryColumn);
    w.boolean(C::negateAmounts, t.negateAmounts);
    w.timestamp(C::createdAt, t.createdAt);
}

// The initialiser is positional, so its order must match the order in which the struct declares
// its members. Swapping two neighbours of the same type, such as the debit and credit columns,
// would still compile and would exchange their values.
template <typename Reader> CSVImportTemplate readFields(Reader& r) {
    return CSVImportTemplate{r.text(C::id),
                             r.text(C::name),
                             r.boolean(C::hasHeaderRow),
                             r.text(C::delimiter),
                             r.integer(C::dateColumn),
                             r.text(C::dateFormat),
                             r.integer(C::payeeColumn),
                             r.optionalInteger(C::memoColumn),
                             r.optionalInteger(C::amountColumn),
                             r.optionalInteger(C::debitColumn),
                             r.optionalInteger(C::creditColumn),
                             r.optionalInteger(C::numberColumn),
                             r.optionalInteger(C::categoryColumn),
                             r.boolean(C::negateAmounts),
                             r.timestamp(C::createdAt)};
}

} // namespace

SqlRow CSVImportTemplate::toRow() const {
    RecordRowWriter w;
    writeFields(*this, w);
    return std::move(w).row();
}

CSVImportTemplate CSVImportTemplate::fromRow(const SqlRow& row) {
    const RecordRowReader r(row, kTable);
    return readFields(r);
}

QJsonObject CSVImportTemplate::toJson() const {
    RecordJsonWriter w;
    writeFields(*this, w);
    return std::move(w).object();
}

std::optional<CSVImportTemplate> CSVImportTemplate::fromJson(const QJsonObject& object) {
    // Not const, unlike the row reader: failures are asked for afterwards through ok().
    RecordJsonReader r(object);
    CSVImportTemplate t = readFields(r);
    // Checked only after all fields are read, so t may be built from unusable input and must not
    // be returned before this test.
    if (!r.ok()) return std::nullopt;
    return t;
}

// Goes through toJson, so a field added to writeFields is printed too.
void PrintTo(const CSVImportTemplate& csvTemplate, std::ostream* os) {
    *os << QJsonDocument(csvTemplate.toJson()).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace ledra
