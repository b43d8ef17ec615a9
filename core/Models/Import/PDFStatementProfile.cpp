/*
 * Saves and restores a statement profile as a database row or a JSON object, prints it, and splits
 * its ignore list. toRow and toJson share writeFields, while fromRow and fromJson share
 * readFields, so the JSON keys are the snake_case column names rather than the field names.
 * Failure shows differently on the two ways in: fromRow throws, fromJson returns no value.
 */
#include "Models/Import/PDFStatementProfile.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

using C = PDFStatementProfile::Columns;

std::vector<QString> PDFStatementProfile::ignorePatterns() const {
    std::vector<QString> patterns;
    // SkipEmptyParts drops pieces of no length, and the test after trimming drops those made of
    // blanks: "Page 1 , ,,Total" gives "Page 1" and "Total". A comma always separates, so a
    // pattern cannot contain one.
    for (const QStringView piece : QStringView(ignorePatternsCsv).split(u',', Qt::SkipEmptyParts)) {
        const QStringView trimmed = piece.trimmed();
        // The pieces are views into ignorePatternsCsv; toString copies the text so that the result
        // can outlive this object.
        if (!trimmed.isEmpty()) patterns.push_back(trimmed.toString());
    }
    return patterns;
}

namespace {

// Rows and JSON objects are written by the same field list so the two forms cannot drift apart.
template <typename Writer> void writeFields(const PDFStatementProfile& p, Writer& w) {
    w.put(C::id, p.id);
    w.put(C::name, p.name);
    w.put(C::institutionKeyword, p.institutionKeyword);
    w.put(C::accountStyle, caseName(p.accountStyle));
    w.put(C::invertSigns, p.invertSigns);
    w.put(C::hasRunningBalanceColumn, p.hasRunningBalanceColumn);
    w.put(C::ignorePatternsCsv, p.ignorePatternsCsv);
    w.put(C::defaultAccountId, p.defaultAccountId);
    w.put(C::createdAt, p.createdAt);
}

// Fills the struct by position, in the order its fields are declared. Reader is deduced as const
// when fromRow calls this, so the reading methods used here must be callable on a const row
// reader.
template <typename Reader> PDFStatementProfile readFields(Reader& r) {
    return PDFStatementProfile{r.text(C::id),
                               r.text(C::name),
                               r.text(C::institutionKeyword),
                               r.enumeration(C::accountStyle, &parseStatementAccountStyle),
                               r.boolean(C::invertSigns),
                               r.boolean(C::hasRunningBalanceColumn),
                               r.text(C::ignorePatternsCsv),
                               r.optionalText(C::defaultAccountId),
                               r.timestamp(C::createdAt)};
}

} // namespace

SqlRow PDFStatementProfile::toRow() const {
    RecordRowWriter w;
    writeFields(*this, w);
    return w.row();
}

PDFStatementProfile PDFStatementProfile::fromRow(const SqlRow& row) {
    const RecordRowReader r(row, "A stored PDF statement profile could not be read.");
    return readFields(r);
}

QJsonObject PDFStatementProfile::toJson() const {
    RecordJsonWriter w;
    writeFields(*this, w);
    return w.object();
}

std::optional<PDFStatementProfile> PDFStatementProfile::fromJson(const QJsonObject& object) {
    RecordJsonReader r(object);
    PDFStatementProfile value = readFields(r);
    // The JSON reader records a failure instead of throwing, so value must not be used before this
    // test.
    if (!r.ok()) return std::nullopt;
    return value;
}

void PrintTo(const PDFStatementProfile& p, std::ostream* out) {
    RecordPrinter(out, "PDFStatementProfile")
        .field("id", p.id)
        .field("name", p.name)
        .field("institutionKeyword", p.institutionKeyword)
        .custom("accountStyle", [&](std::ostream* o) { PrintTo(p.accountStyle, o); })
        .field("invertSigns", p.invertSigns)
        .field("hasRunningBalanceColumn", p.hasRunningBalanceColumn)
        .field("ignorePatternsCsv", p.ignorePatternsCsv)
        .field("defaultAccountId", p.defaultAccountId)
        .field("createdAt", p.createdAt);
}

} // namespace ledra
