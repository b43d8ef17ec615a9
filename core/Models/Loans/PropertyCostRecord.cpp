/*
 * Moves a property cost between its struct, a database row and a JSON object. One pair of
 * templates, writeFields and readFields, lists the columns, and the row and JSON functions differ
 * only in the writer or reader they pass in and in how a failure reaches the caller. Both forms
 * therefore use the same keys and the same set of fields.
 */
#include "Models/Loans/PropertyCostRecord.h"

#include "Models/Loans/LoanArithmetic.h"
#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"
#include "Models/Records/RecordSupport.h"

namespace ledra {

namespace {

using C = PropertyCostRecord::Columns;

// A field added to the record has to be added here and in readFields, or it is lost on a round
// trip. The cost type goes out as its case name, the text that parsePropertyCostType takes back
// in.
template <typename Writer> void writeFields(const PropertyCostRecord& r, Writer& out) {
    out.put(C::id, r.id);
    out.put(C::loanAccountId, r.loanAccountId);
    out.put(C::assetAccountId, r.assetAccountId);
    out.put(C::costType, caseName(r.costType));
    out.put(C::taxYear, r.taxYear);
    out.put(C::annualAmount, r.annualAmount);
    out.put(C::assessedValue, r.assessedValue);
    out.put(C::providerName, r.providerName);
    out.put(C::policyOrParcelNumber, r.policyOrParcelNumber);
    out.put(C::paidViaEscrow, r.paidViaEscrow);
    out.put(C::dueDate, r.dueDate);
    out.put(C::notes, r.notes);
    out.put(C::createdAt, r.createdAt);
    out.put(C::updatedAt, r.updatedAt);
}

// Designated initializers must follow the declaration order of the struct, and the braces evaluate
// them in that order, so the fields are read from id through to updatedAt.
template <typename Reader> PropertyCostRecord readFields(Reader& in) {
    return PropertyCostRecord{
        .id = in.text(C::id),
        .loanAccountId = in.optionalText(C::loanAccountId),
        .assetAccountId = in.optionalText(C::assetAccountId),
        .costType = in.enumeration(C::costType, &parsePropertyCostType),
        .taxYear = in.integer(C::taxYear),
        .annualAmount = in.money(C::annualAmount),
        .assessedValue = in.optionalMoney(C::assessedValue),
        .providerName = in.optionalText(C::providerName),
        .policyOrParcelNumber = in.optionalText(C::policyOrParcelNumber),
        .paidViaEscrow = in.boolean(C::paidViaEscrow),
        .dueDate = in.optionalDate(C::dueDate),
        .notes = in.optionalText(C::notes),
        .createdAt = in.timestamp(C::createdAt),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

} // namespace

// Changes a copy and leaves this record as it was. Ids, cost type, tax year, the escrow flag and
// all dates pass through untouched; an annual amount of -1,200.00 becomes 1,200.00.
PropertyCostRecord PropertyCostRecord::normalized() const {
    PropertyCostRecord r = *this;
    r.annualAmount = annualAmount.magnitude();
    // A missing assessed value stays missing instead of turning into zero.
    if (assessedValue)
        r.assessedValue = assessedValue->magnitude();
    r.providerName = nilIfBlank(providerName);
    r.policyOrParcelNumber = nilIfBlank(policyOrParcelNumber);
    r.notes = nilIfBlank(notes);
    return r;
}

// Works on the annual amount as it stands, without normalizing it first.
MoneyAmount PropertyCostRecord::monthlyEquivalent() const {
    return LoanArithmetic::monthlyInWholeCents(annualAmount);
}

SqlRow PropertyCostRecord::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

PropertyCostRecord PropertyCostRecord::fromRow(const SqlRow& row) {
    // The text given to the reader is the message of the error thrown for an unreadable row, so no
    // result has to be checked here.
    const RecordRowReader in(row, "A stored property cost record could not be read.");
    return readFields(in);
}

QJsonObject PropertyCostRecord::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<PropertyCostRecord> PropertyCostRecord::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    PropertyCostRecord record = readFields(in);
    // readFields returns a whole record even when a field was bad, so the reader has to be asked
    // after all fields are read; asking earlier would miss later failures, and the record may only
    // be handed out once ok() holds.
    if (!in.ok()) return std::nullopt;
    return record;
}

void PrintTo(const PropertyCostRecord& r, std::ostream* out) {
    // The enum is printed through its own PrintTo, which shows the case name.
    RecordPrinter(out, "PropertyCostRecord")
        .field("id", r.id)
        .field("loanAccountId", r.loanAccountId)
        .field("assetAccountId", r.assetAccountId)
        .custom("costType", [&](std::ostream* o) { PrintTo(r.costType, o); })
        .field("taxYear", r.taxYear)
        .field("annualAmount", r.annualAmount)
        .field("assessedValue", r.assessedValue)
        .field("providerName", r.providerName)
        .field("policyOrParcelNumber", r.policyOrParcelNumber)
        .field("paidViaEscrow", r.paidViaEscrow)
        .field("dueDate", r.dueDate)
        .field("notes", r.notes)
        .field("createdAt", r.createdAt)
        .field("updatedAt", r.updatedAt);
}

} // namespace ledra
