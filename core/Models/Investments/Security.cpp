/*
 * Turns a security into a database row or a JSON object and back, and builds one from screen
 * input. writeFields and readFields are templates over the writer or reader, so both forms share
 * one list of fields and cannot drift apart. Failure differs by form: the row path throws out of
 * readFields, while the JSON path runs to its end and then asks the reader whether it went well.
 */
#include "Models/Investments/Security.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

namespace {

using C = Security::Columns;

// Both the row and the JSON form hold the same fields under the same names.
template <typename Writer> void writeFields(const Security& s, Writer& out) {
    out.put(C::id, s.id);
    out.put(C::symbol, s.symbol);
    out.put(C::name, s.name);
    // Enumerations are stored by case name, not by number, so reordering the enumerators leaves
    // stored rows readable, while changing the text of a case name does not.
    out.put(C::securityType, caseName(s.securityType));
    out.put(C::assetClass, caseName(s.assetClass));
    out.put(C::currencyCode, s.currencyCode);
    out.put(C::isWatchlist, s.isWatchlist);
    out.put(C::notes, s.notes);
    out.put(C::createdAt, s.createdAt);
}

template <typename Reader> Security readFields(Reader& in) {
    // Designated initialisers must follow the declaration order, and one left out silently takes
    // its default, so a new field needs a line here as well as in writeFields and Columns.
    return Security{
        .id = in.text(C::id),
        .symbol = in.text(C::symbol),
        .name = in.text(C::name),
        .securityType = in.enumeration(C::securityType, &parseSecurityType),
        .assetClass = in.enumeration(C::assetClass, &parseAssetClass),
        .currencyCode = in.text(C::currencyCode),
        .isWatchlist = in.boolean(C::isWatchlist),
        .notes = in.optionalText(C::notes),
        .createdAt = in.timestamp(C::createdAt),
    };
}

} // namespace

Security Security::make(QString id, const QString& symbol, const QString& name, SecurityType securityType,
                        AssetClass assetClass, QString currencyCode, bool isWatchlist, std::optional<QString> notes,
                        QDateTime createdAt) {
    // Only the ends are trimmed: "  Total  Bond " becomes "Total  Bond", its inner spaces kept.
    return Security{.id = std::move(id),
                    .symbol = symbol.trimmed().toUpper(),
                    .name = name.trimmed(),
                    .securityType = securityType,
                    .assetClass = assetClass,
                    .currencyCode = std::move(currencyCode),
                    .isWatchlist = isWatchlist,
                    .notes = std::move(notes),
                    .createdAt = std::move(createdAt)};
}

SqlRow Security::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

Security Security::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored security could not be read.");
    return readFields(in);
}

QJsonObject Security::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<Security> Security::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    Security security = readFields(in);
    // A failed read does not throw here, so the security may be incomplete at this point and must
    // not be returned before this check.
    if (!in.ok())
        return std::nullopt;
    return security;
}

void PrintTo(const Security& s, std::ostream* out) {
    RecordPrinter(out, "Security")
        .field("id", s.id)
        .field("symbol", s.symbol)
        .field("name", s.name)
        .custom("securityType", [&](std::ostream* o) { PrintTo(s.securityType, o); })
        .custom("assetClass", [&](std::ostream* o) { PrintTo(s.assetClass, o); })
        .field("currencyCode", s.currencyCode)
        .field("isWatchlist", s.isWatchlist)
        .field("notes", s.notes)
        .field("createdAt", s.createdAt);
}

} // namespace ledra
