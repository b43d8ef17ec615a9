/*
 * Converts finished reconciliations to and from database rows and JSON objects, and prints them.
 * The writing and reading templates are shared by both formats and differ only in the writer or
 * reader passed in, so the two forms cannot drift apart in their fields. An unreadable row ends in
 * an exception, whereas unreadable JSON gives an empty optional.
 */
#include "Models/Ledger/Reconciliation.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

namespace {

using C = Reconciliation::Columns;

// The column names passed here must be the ones readFields() asks for, or a record would not
// survive being written and read back.
template <typename Writer> void writeFields(const Reconciliation& r, Writer& out) {
    out.put(C::id, r.id);
    out.put(C::accountId, r.accountId);
    out.put(C::statementDate, r.statementDate);
    out.put(C::startingBalance, r.startingBalance);
    out.put(C::endingBalance, r.endingBalance);
    out.put(C::interestEarned, r.interestEarned);
    out.put(C::serviceCharge, r.serviceCharge);
    out.put(C::completedAt, r.completedAt);
}

// None of the fields is read as optional. Designated initialisers must follow the declaration
// order of the struct, so a new field goes at the same place in both.
template <typename Reader> Reconciliation readFields(Reader& in) {
    return Reconciliation{
        .id = in.text(C::id),
        .accountId = in.text(C::accountId),
        .statementDate = in.date(C::statementDate),
        .startingBalance = in.money(C::startingBalance),
        .endingBalance = in.money(C::endingBalance),
        .interestEarned = in.money(C::interestEarned),
        .serviceCharge = in.money(C::serviceCharge),
        .completedAt = in.timestamp(C::completedAt),
    };
}

} // namespace

SqlRow Reconciliation::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

Reconciliation Reconciliation::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored reconciliation could not be read.");
    return readFields(in);
}

QJsonObject Reconciliation::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<Reconciliation> Reconciliation::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    Reconciliation reconciliation = readFields(in);
    // The reader is questioned once, after the last field, so the record built above is returned
    // only if the reading as a whole succeeded.
    if (!in.ok()) return std::nullopt;
    return reconciliation;
}

void PrintTo(const Reconciliation& r, std::ostream* out) {
    RecordPrinter(out, "Reconciliation")
        .field("id", r.id)
        .field("accountId", r.accountId)
        .field("statementDate", r.statementDate)
        .field("startingBalance", r.startingBalance)
        .field("endingBalance", r.endingBalance)
        .field("interestEarned", r.interestEarned)
        .field("serviceCharge", r.serviceCharge)
        .field("completedAt", r.completedAt);
}

} // namespace ledra
