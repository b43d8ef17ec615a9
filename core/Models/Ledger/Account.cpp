/*
 * Converts an account to and from its database row and its JSON form, field by field and without
 * judging the values. The templates writeFields and readFields hold the field list once for
 * writing and once for reading; the public functions choose the reader or writer and deal with
 * failure. No balance is computed here: the opening balance travels as a plain field like the
 * others.
 */
#include "Models/Ledger/Account.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

namespace {

using C = Account::Columns;

// Both the row and the JSON form hold the same fields under the same names.
template <typename Writer> void writeFields(const Account& a, Writer& out) {
    // A new field must be added here, in readFields, in Columns with its array length, and in
    // PrintTo; operator== is defaulted and picks it up by itself.
    out.put(C::id, a.id);
    out.put(C::name, a.name);
    out.put(C::type, caseName(a.type));
    out.put(C::currencyCode, a.currencyCode);
    out.put(C::institutionName, a.institutionName);
    out.put(C::accountNumberLast4, a.accountNumberLast4);
    out.put(C::openingBalance, a.openingBalance);
    out.put(C::openingDate, a.openingDate);
    out.put(C::creditLimit, a.creditLimit);
    // The rate is handed over in percent, so 4.5 goes out as 4.5 and not as 0.045.
    out.put(C::interestRate, a.interestRate);
    out.put(C::isFavorite, a.isFavorite);
    out.put(C::isClosed, a.isClosed);
    out.put(C::notes, a.notes);
    out.put(C::sortOrder, a.sortOrder);
    out.put(C::createdAt, a.createdAt);
    out.put(C::updatedAt, a.updatedAt);
}

template <typename Reader> Account readFields(Reader& in) {
    // An omitted member would still compile and keep its default, so a forgotten .type would turn
    // every account read into a checking account.
    return Account{
        .id = in.text(C::id),
        .name = in.text(C::name),
        .type = in.enumeration(C::type, &parseAccountType),
        .currencyCode = in.text(C::currencyCode),
        .institutionName = in.optionalText(C::institutionName),
        .accountNumberLast4 = in.optionalText(C::accountNumberLast4),
        .openingBalance = in.money(C::openingBalance),
        .openingDate = in.date(C::openingDate),
        .creditLimit = in.optionalMoney(C::creditLimit),
        .interestRate = in.optionalReal(C::interestRate),
        .isFavorite = in.boolean(C::isFavorite),
        .isClosed = in.boolean(C::isClosed),
        .notes = in.optionalText(C::notes),
        .sortOrder = in.integer(C::sortOrder),
        .createdAt = in.timestamp(C::createdAt),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

} // namespace

SqlRow Account::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

Account Account::fromRow(const SqlRow& row) {
    // This reader reports failure by throwing, so no check follows the read, unlike in fromJson.
    const RecordRowReader in(row, "A stored account could not be read.");
    return readFields(in);
}

QJsonObject Account::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<Account> Account::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    Account account = readFields(in);
    // The question comes after readFields because it covers the reads made so far; asked earlier,
    // it would say nothing about them.
    if (!in.ok()) return std::nullopt;
    return account;
}

void PrintTo(const Account& a, std::ostream* out) {
    RecordPrinter(out, "Account")
        .field("id", a.id)
        .field("name", a.name)
        .custom("type", [&](std::ostream* o) { PrintTo(a.type, o); })
        .field("currencyCode", a.currencyCode)
        .field("institutionName", a.institutionName)
        .field("accountNumberLast4", a.accountNumberLast4)
        .field("openingBalance", a.openingBalance)
        .field("openingDate", a.openingDate)
        .field("creditLimit", a.creditLimit)
        .field("interestRate", a.interestRate)
        .field("isFavorite", a.isFavorite)
        .field("isClosed", a.isClosed)
        .field("notes", a.notes)
        .field("sortOrder", a.sortOrder)
        .field("createdAt", a.createdAt)
        .field("updatedAt", a.updatedAt);
}

} // namespace ledra
