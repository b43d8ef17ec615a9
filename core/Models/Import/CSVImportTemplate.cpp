/*
 * Carries CSV import templates to and from database rows and JSON objects. One field list writes
 * both forms and another reads both, each a template over the writer or reader, with the column
 * names as keys. The forms differ in how failure shows: a bad row throws from its reader, while a
 * bad JSON object gives no value.
 */
#include "Models/Import/CSVImportTemplate.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

using C = CSVImportTemplate::Columns;

namespace {

// Rows and JSON objects are written by the same field list so the two forms cannot drift apart.
template <typename Writer> void writeFields(const CSVImportTemplate& t, Writer& w) {
    // The keys are the column names in JSON too, for example "has_header_row". Changing one
    // affects saved rows and saved JSON alike.
    w.put(C::id, t.id);
    w.put(C::name, t.name);
    w.put(C::hasHeaderRow, t.hasHeaderRow);
    w.put(C::delimiter, t.delimiter);
    w.put(C::dateColumn, t.dateColumn);
    w.put(C::dateFormat, t.dateFormat);
    w.put(C::payeeColumn, t.payeeColumn);
    w.put(C::memoColumn, t.memoColumn);
    w.put(C::amountColumn, t.amountColumn);
    w.put(C::debitColumn, t.debitColumn);
    w.put(C::creditColumn, t.creditColumn);
    w.put(C::numberColumn, t.numberColumn);
    w.put(C::categoryColumn, t.categoryColumn);
    w.put(C::negateAmounts, t.negateAmounts);
    w.put(C::createdAt, t.createdAt);
    // Stored as none when no row is skipped, the reading of templates saved before.
    w.put(C::skipRows, t.skipRows == 0 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(t.skipRows));
    // The sign and fee columns pass through unchanged because -1 (none chosen) and absent (the CSV
    // reader looks for itself) differ. For skipRows, 0 and absent mean the same: 0 is written as
    // none and read back as 0, while 3 stays 3.
    w.put(C::signColumn, t.signColumn);
    w.put(C::feeColumn, t.feeColumn);
}

// Reader is deduced as const for the row reader and non-const for the JSON reader, so the methods
// used here must be callable on a const row reader.
template <typename Reader> CSVImportTemplate readFields(Reader& r) {
    // The values are positional and must follow the declaration order of the struct. Many
    // neighbours share a type: swapping the debit and credit lines would compile and exchange
    // money out with money in.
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
                             r.timestamp(C::createdAt),
                             // Absent from templates saved before rows could be skipped.
                             r.optionalInteger(C::skipRows).value_or(0),
                             r.optionalInteger(C::signColumn),
                             r.optionalInteger(C::feeColumn)};
}

} // namespace

SqlRow CSVImportTemplate::toRow() const {
    RecordRowWriter w;
    writeFields(*this, w);
    return w.row();
}

CSVImportTemplate CSVImportTemplate::fromRow(const SqlRow& row) {
    const RecordRowReader r(row, "A stored CSV import template could not be read.");
    return readFields(r);
}

QJsonObject CSVImportTemplate::toJson() const {
    RecordJsonWriter w;
    writeFields(*this, w);
    return w.object();
}

// All fields are read before the outcome is checked, so the reader has to remember a failure until
// then.
std::optional<CSVImportTemplate> CSVImportTemplate::fromJson(const QJsonObject& object) {
    RecordJsonReader r(object);
    CSVImportTemplate t = readFields(r);
    // The template is handed out only after this check; before it, the fields may not reflect the
    // object.
    if (!r.ok()) return std::nullopt;
    return t;
}

void PrintTo(const CSVImportTemplate& t, std::ostream* out) {
    RecordPrinter(out, "CSVImportTemplate")
        .field("id", t.id)
        .field("name", t.name)
        .field("hasHeaderRow", t.hasHeaderRow)
        .field("delimiter", t.delimiter)
        .field("dateColumn", t.dateColumn)
        .field("dateFormat", t.dateFormat)
        .field("payeeColumn", t.payeeColumn)
        .field("memoColumn", t.memoColumn)
        .field("amountColumn", t.amountColumn)
        .field("debitColumn", t.debitColumn)
        .field("creditColumn", t.creditColumn)
        .field("numberColumn", t.numberColumn)
        .field("categoryColumn", t.categoryColumn)
        .field("negateAmounts", t.negateAmounts)
        .field("createdAt", t.createdAt)
        .field("skipRows", t.skipRows)
        .field("signColumn", t.signColumn)
        .field("feeColumn", t.feeColumn);
}

} // namespace ledra
