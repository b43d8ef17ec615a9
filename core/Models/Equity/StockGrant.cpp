/*
 * Converts a grant to and from a database row and a JSON object, builds a normalised one from raw
 * input, and prints it. One writer template and one reader template serve both formats, so column
 * names and field types are stated once for each direction. The two formats differ in how failure
 * surfaces: the row path throws, while the JSON path collects errors and yields no value.
 * Normalisation happens only in make(); neither reading path goes through it.
 */
#include "Models/Equity/StockGrant.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"
#include "Models/Records/RecordSupport.h"

#include <algorithm>
#include <cmath>

namespace ledra {

namespace {

using C = StockGrant::Columns;

// Works with any Writer that has a put() overload for each field type, which is how toRow() and
// toJson() stay in step. A field added to the struct must be added here, in readFields(), in
// make() and in the column list.
template <typename Writer> void writeFields(const StockGrant& r, Writer& out) {
    out.put(C::id, r.id);
    out.put(C::name, r.name);
    out.put(C::employerName, r.employerName);
    // Enums are written by case name, the same text parseStockAwardType() takes on the way back,
    // so reordering the enum leaves stored data readable.
    out.put(C::awardType, caseName(r.awardType));
    out.put(C::symbol, r.symbol);
    out.put(C::securityId, r.securityId);
    out.put(C::isPrivateCompany, r.isPrivateCompany);
    out.put(C::manualSharePrice, r.manualSharePrice);
    out.put(C::manualPriceDate, r.manualPriceDate);
    out.put(C::strikePrice, r.strikePrice);
    out.put(C::grantDate, r.grantDate);
    out.put(C::totalShares, r.totalShares);
    out.put(C::vestingMonths, r.vestingMonths);
    out.put(C::cliffMonths, r.cliffMonths);
    out.put(C::schedulePreset, caseName(r.schedulePreset));
    out.put(C::defaultWithholdingPct, r.defaultWithholdingPct);
    out.put(C::filed83bElection, r.filed83bElection);
    out.put(C::destinationAccountId, r.destinationAccountId);
    out.put(C::notes, r.notes);
    out.put(C::createdAt, r.createdAt);
    out.put(C::updatedAt, r.updatedAt);
}

// The designated initialisers must follow the struct's declaration order, and the reads run in
// that order. A member left out here still compiles and silently keeps its default, for example 36
// vesting months.
template <typename Reader> StockGrant readFields(Reader& in) {
    return StockGrant{
        .id = in.text(C::id),
        .name = in.text(C::name),
        .employerName = in.text(C::employerName),
        .awardType = in.enumeration(C::awardType, &parseStockAwardType),
        .symbol = in.text(C::symbol),
        .securityId = in.optionalText(C::securityId),
        .isPrivateCompany = in.boolean(C::isPrivateCompany),
        .manualSharePrice = in.optionalMoney(C::manualSharePrice),
        .manualPriceDate = in.optionalDate(C::manualPriceDate),
        .strikePrice = in.money(C::strikePrice),
        .grantDate = in.date(C::grantDate),
        .totalShares = in.shares(C::totalShares),
        .vestingMonths = in.integer(C::vestingMonths),
        .cliffMonths = in.integer(C::cliffMonths),
        .schedulePreset = in.enumeration(C::schedulePreset, &parseVestingSchedulePreset),
        .defaultWithholdingPct = in.percent(C::defaultWithholdingPct),
        .filed83bElection = in.boolean(C::filed83bElection),
        .destinationAccountId = in.optionalText(C::destinationAccountId),
        .notes = in.optionalText(C::notes),
        .createdAt = in.timestamp(C::createdAt),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

} // namespace

StockGrant StockGrant::make(QString id, QString name, QString employerName, StockAwardType awardType, QString symbol,
                            std::optional<QString> securityId, bool isPrivateCompany,
                            std::optional<MoneyAmount> manualSharePrice, std::optional<LocalDate> manualPriceDate,
                            MoneyAmount strikePrice, LocalDate grantDate, ShareQuantity totalShares,
                            std::int64_t vestingMonths, std::int64_t cliffMonths, VestingSchedulePreset schedulePreset,
                            double defaultWithholdingPct, bool filed83bElection,
                            std::optional<QString> destinationAccountId, std::optional<QString> notes,
                            QDateTime createdAt, QDateTime updatedAt) {
    // Worked out before the cliff because std::clamp is undefined when its upper bound is below
    // its lower one. With 0 vesting months and a 12-month cliff, months becomes 1 and the cliff 1;
    // with 36 and 48, the cliff becomes 36.
    const std::int64_t months = std::max<std::int64_t>(vestingMonths, 1);
    // A negative price or share count loses its sign instead of becoming zero, so a strike of -5
    // is kept as 5. The withholding is pulled to the nearer bound: 75 becomes 60. A symbol typed
    // as " abc " is kept as "ABC".
    return StockGrant{.id = std::move(id),
                      .name = name.trimmed(),
                      .employerName = employerName.trimmed(),
                      .awardType = awardType,
                      .symbol = symbol.trimmed().toUpper(),
                      .securityId = std::move(securityId),
                      .isPrivateCompany = isPrivateCompany,
                      .manualSharePrice = magnitudeOf(manualSharePrice),
                      .manualPriceDate = manualPriceDate,
                      .strikePrice = strikePrice.magnitude(),
                      .grantDate = grantDate,
                      .totalShares = totalShares.magnitude(),
                      .vestingMonths = months,
                      .cliffMonths = std::clamp<std::int64_t>(cliffMonths, 0, months),
                      .schedulePreset = schedulePreset,
                      .defaultWithholdingPct = clampedPercent(defaultWithholdingPct, 0, 60),
                      .filed83bElection = filed83bElection,
                      .destinationAccountId = std::move(destinationAccountId),
                      .notes = nilIfBlank(notes),
                      .createdAt = std::move(createdAt),
                      .updatedAt = std::move(updatedAt)};
}

SqlRow StockGrant::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

StockGrant StockGrant::fromRow(const SqlRow& row) {
    // The const reader makes the template deduce a const Reader type, so the accessors used in
    // readFields() must be const on the row reader. The message is the one the thrown error
    // carries.
    const RecordRowReader in(row, "A stored stock grant could not be read.");
    return readFields(in);
}

QJsonObject StockGrant::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<StockGrant> StockGrant::fromJson(const QJsonObject& object) {
    // Not const, unlike the row reader, because reading records failures in it.
    RecordJsonReader in(object);
    StockGrant record = readFields(in);
    // Checked only after all fields have been read, since a failed read does not stop
    // readFields(). Until this passes, the record may hold placeholder values and must not be
    // used.
    if (!in.ok())
        return std::nullopt;
    return record;
}

// Prints all the stored fields, with the two enums going through their own PrintTo() overloads and
// so appearing as case names.
void PrintTo(const StockGrant& r, std::ostream* out) {
    RecordPrinter(out, "StockGrant")
        .field("id", r.id)
        .field("name", r.name)
        .field("employerName", r.employerName)
        .custom("awardType", [&](std::ostream* o) { PrintTo(r.awardType, o); })
        .field("symbol", r.symbol)
        .field("securityId", r.securityId)
        .field("isPrivateCompany", r.isPrivateCompany)
        .field("manualSharePrice", r.manualSharePrice)
        .field("manualPriceDate", r.manualPriceDate)
        .field("strikePrice", r.strikePrice)
        .field("grantDate", r.grantDate)
        .field("totalShares", r.totalShares)
        .field("vestingMonths", r.vestingMonths)
        .field("cliffMonths", r.cliffMonths)
        .custom("schedulePreset", [&](std::ostream* o) { PrintTo(r.schedulePreset, o); })
        .field("defaultWithholdingPct", r.defaultWithholdingPct)
        .field("filed83bElection", r.filed83bElection)
        .field("destinationAccountId", r.destinationAccountId)
        .field("notes", r.notes)
        .field("createdAt", r.createdAt)
        .field("updatedAt", r.updatedAt);
}

} // namespace ledra
