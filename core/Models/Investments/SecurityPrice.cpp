/*
 * Moves one dated price between its struct, its database row and its JSON form, with one shared
 * field list for writing and one for reading. Nothing here checks that the price is positive or
 * that the source is a known one.
 */
#include "Models/Investments/SecurityPrice.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

namespace {

using C = SecurityPrice::Columns;

// The id is a field of its own; nothing here derives it from the security and date that make a
// price unique.
template <typename Writer> void writeFields(const SecurityPrice& p, Writer& out) {
    out.put(C::id, p.id);
    out.put(C::securityId, p.securityId);
    out.put(C::date, p.date);
    out.put(C::price, p.price);
    out.put(C::source, p.source);
}

template <typename Reader> SecurityPrice readFields(Reader& in) {
    return SecurityPrice{
        .id = in.text(C::id),
        .securityId = in.text(C::securityId),
        .date = in.date(C::date),
        .price = in.money(C::price),
        .source = in.text(C::source),
    };
}

} // namespace

SqlRow SecurityPrice::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

SecurityPrice SecurityPrice::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored security price could not be read.");
    return readFields(in);
}

QJsonObject SecurityPrice::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<SecurityPrice> SecurityPrice::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    SecurityPrice price = readFields(in);
    // For JSON a bad field does not stop the reading; the outcome is known only after the last
    // field, hence the check before the price is handed out.
    if (!in.ok())
        return std::nullopt;
    return price;
}

void PrintTo(const SecurityPrice& p, std::ostream* out) {
    RecordPrinter(out, "SecurityPrice")
        .field("id", p.id)
        .field("securityId", p.securityId)
        .field("date", p.date)
        .field("price", p.price)
        .field("source", p.source);
}

} // namespace ledra
