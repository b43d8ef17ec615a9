/*
 * Carries a tranche between memory, a database row and a JSON object, with one writer template and
 * one reader template shared by both formats. Raw input is normalised in make(), while reading
 * keeps values as they come. A bad row ends in an exception and bad JSON in an empty optional, so
 * callers handle the two differently.
 */
#include "Models/Equity/VestingTranche.h"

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

using C = VestingTranche::Columns;

// Must name the same columns with the same types as readFields(), or a record written here will
// not come back equal.
template <typename Writer> void writeFields(const VestingTranche& r, Writer& out) {
    out.put(C::id, r.id);
    out.put(C::grantId, r.grantId);
    out.put(C::trancheNumber, r.trancheNumber);
    out.put(C::vestDate, r.vestDate);
    out.put(C::shares, r.shares);
    out.put(C::status, caseName(r.status));
    out.put(C::vestFMVPrice, r.vestFMVPrice);
    out.put(C::sharesWithheldForTax, r.sharesWithheldForTax);
    out.put(C::netSharesDeposited, r.netSharesDeposited);
    out.put(C::depositedTransactionId, r.depositedTransactionId);
    out.put(C::notes, r.notes);
}

// Reads run in declaration order, as designated initialisers require. A member missing from this
// list would compile and keep its default, so status would quietly come back as unvested.
template <typename Reader> VestingTranche readFields(Reader& in) {
    return VestingTranche{
        .id = in.text(C::id),
        .grantId = in.text(C::grantId),
        .trancheNumber = in.integer(C::trancheNumber),
        .vestDate = in.date(C::vestDate),
        .shares = in.shares(C::shares),
        .status = in.enumeration(C::status, &parseVestingTrancheStatus),
        .vestFMVPrice = in.optionalMoney(C::vestFMVPrice),
        .sharesWithheldForTax = in.shares(C::sharesWithheldForTax),
        .netSharesDeposited = in.shares(C::netSharesDeposited),
        .depositedTransactionId = in.optionalText(C::depositedTransactionId),
        .notes = in.optionalText(C::notes),
    };
}

} // namespace

VestingTranche VestingTranche::make(QString id, QString grantId, std::int64_t trancheNumber, LocalDate vestDate,
                                    ShareQuantity shares, VestingTrancheStatus status,
                                    std::optional<MoneyAmount> vestFMVPrice, ShareQuantity sharesWithheldForTax,
                                    ShareQuantity netSharesDeposited, std::optional<QString> depositedTransactionId,
                                    std::optional<QString> notes) {
    // Numbers below 1 become 1, so 0 and -3 both give tranche 1. Share counts drop their sign,
    // turning -40 into 40. The three counts are handled separately and never compared, so the
    // caller must make withheld and net shares add up to the total.
    return VestingTranche{.id = std::move(id),
                          .grantId = std::move(grantId),
                          .trancheNumber = std::max<std::int64_t>(trancheNumber, 1),
                          .vestDate = vestDate,
                          .shares = shares.magnitude(),
                          .status = status,
                          .vestFMVPrice = magnitudeOf(vestFMVPrice),
                          .sharesWithheldForTax = sharesWithheldForTax.magnitude(),
                          .netSharesDeposited = netSharesDeposited.magnitude(),
                          .depositedTransactionId = std::move(depositedTransactionId),
                          .notes = nilIfBlank(notes)};
}

SqlRow VestingTranche::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

VestingTranche VestingTranche::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored vesting tranche could not be read.");
    return readFields(in);
}

QJsonObject VestingTranche::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<VestingTranche> VestingTranche::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    VestingTranche record = readFields(in);
    // Reading carries on past a bad field, so this check is what keeps a half-read tranche from
    // reaching the caller.
    if (!in.ok())
        return std::nullopt;
    return record;
}

// Covers every field; status prints through its own overload.
void PrintTo(const VestingTranche& r, std::ostream* out) {
    RecordPrinter(out, "VestingTranche")
        .field("id", r.id)
        .field("grantId", r.grantId)
        .field("trancheNumber", r.trancheNumber)
        .field("vestDate", r.vestDate)
        .field("shares", r.shares)
        .custom("status", [&](std::ostream* o) { PrintTo(r.status, o); })
        .field("vestFMVPrice", r.vestFMVPrice)
        .field("sharesWithheldForTax", r.sharesWithheldForTax)
        .field("netSharesDeposited", r.netSharesDeposited)
        .field("depositedTransactionId", r.depositedTransactionId)
        .field("notes", r.notes);
}

} // namespace ledra
