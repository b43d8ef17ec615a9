/*
 * Converts an asset valuation to and from a database row and a JSON object, tidies its values on
 * request, and prints it. One pair of templates serves both formats, so they share column names
 * and field order. Tidying is a separate step that none of the conversions performs.
 */
#include "Models/Loans/AssetValuation.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"
#include "Models/Records/RecordSupport.h"

namespace ledra {

namespace {

using C = AssetValuation::Columns;

// Has to cover the same columns as readFields below, or a value would be lost on the way out and
// back.
template <typename Writer> void writeFields(const AssetValuation& v, Writer& out) {
    out.put(C::id, v.id);
    out.put(C::accountId, v.accountId);
    out.put(C::valuationDate, v.valuationDate);
    out.put(C::marketValue, v.marketValue);
    out.put(C::source, v.source);
    out.put(C::notes, v.notes);
    out.put(C::createdAt, v.createdAt);
}

template <typename Reader> AssetValuation readFields(Reader& in) {
    // Designated initialisers must follow the declaration order of the members, and the reads run
    // in that order too.
    return AssetValuation{
        .id = in.text(C::id),
        .accountId = in.text(C::accountId),
        .valuationDate = in.date(C::valuationDate),
        .marketValue = in.money(C::marketValue),
        .source = in.optionalText(C::source),
        .notes = in.optionalText(C::notes),
        .createdAt = in.timestamp(C::createdAt),
    };
}

} // namespace

// Works on a copy and leaves this object unchanged. The market value loses its sign, and a blank
// source or note becomes absent. A caller who wants the tidied values stored has to call this
// before toRow or toJson.
AssetValuation AssetValuation::normalized() const {
    AssetValuation v = *this;
    v.marketValue = marketValue.magnitude();
    v.source = nilIfBlank(source);
    v.notes = nilIfBlank(notes);
    return v;
}

SqlRow AssetValuation::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

AssetValuation AssetValuation::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored asset valuation could not be read.");
    return readFields(in);
}

QJsonObject AssetValuation::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<AssetValuation> AssetValuation::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    AssetValuation valuation = readFields(in);
    // Asked only after all fields were read, since the valuation built above exists whether or not
    // the reads succeeded.
    if (!in.ok()) return std::nullopt;
    return valuation;
}

void PrintTo(const AssetValuation& v, std::ostream* out) {
    RecordPrinter(out, "AssetValuation")
        .field("id", v.id)
        .field("accountId", v.accountId)
        .field("valuationDate", v.valuationDate)
        .field("marketValue", v.marketValue)
        .field("source", v.source)
        .field("notes", v.notes)
        .field("createdAt", v.createdAt);
}

} // namespace ledra
