/*
 * Converts investment transactions to and from database rows and JSON, and works out the money
 * each one moves. Both formats share one field writer and one field reader, so they use the same
 * column names and differ only in the reader or writer passed in and in how a failed read is
 * reported. The cash calculation picks a rule by action and relies on the derived cost and
 * proceeds, which prefer the entered total and fall back to shares, price and commission.
 */
#include "Models/Investments/InvestmentTransaction.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"
#include "Models/Records/RecordSupport.h"

#include <algorithm>

namespace ledra {

namespace {

using C = InvestmentTransaction::Columns;

// Serves both toRow() and toJson(); Writer needs only a put() overload for each field type. A new
// field must be added here, in readFields(), in Columns with its `all` array, and in PrintTo(), or
// it is lost on one of those paths.
template <typename Writer> void writeFields(const InvestmentTransaction& t, Writer& out) {
    out.put(C::id, t.id);
    out.put(C::accountId, t.accountId);
    out.put(C::securityId, t.securityId);
    out.put(C::date, t.date);
    // Enums go out as their case names, not as numbers, so reordering the enumerators leaves
    // stored data readable.
    out.put(C::action, caseName(t.action));
    out.put(C::shares, t.shares);
    out.put(C::pricePerShare, t.pricePerShare);
    out.put(C::commission, t.commission);
    out.put(C::totalAmount, t.totalAmount);
    out.put(C::costBasisMethod, caseName(t.costBasisMethod));
    out.put(C::specificLotId, t.specificLotId);
    out.put(C::memo, t.memo);
    out.put(C::isESPP, t.isESPP);
    out.put(C::esppPlanId, t.esppPlanId);
    out.put(C::esppOfferingDate, t.esppOfferingDate);
    out.put(C::esppOfferingFMV, t.esppOfferingFMV);
    out.put(C::esppPurchaseFMV, t.esppPurchaseFMV);
    out.put(C::createdAt, t.createdAt);
    out.put(C::updatedAt, t.updatedAt);
}

// Reader is deduced as const for rows and as non-const for JSON. The designated initialisers must
// follow the declaration order of the struct, and the fields are read in that order. The
// optional... readers are used exactly for the std::optional members; the rest are read as
// required values.
template <typename Reader> InvestmentTransaction readFields(Reader& in) {
    return InvestmentTransaction{
        .id = in.text(C::id),
        .accountId = in.text(C::accountId),
        .securityId = in.optionalText(C::securityId),
        .date = in.date(C::date),
        .action = in.enumeration(C::action, &parseInvestmentAction),
        .shares = in.shares(C::shares),
        .pricePerShare = in.money(C::pricePerShare),
        .commission = in.money(C::commission),
        .totalAmount = in.money(C::totalAmount),
        .costBasisMethod = in.enumeration(C::costBasisMethod, &parseCostBasisMethod),
        .specificLotId = in.optionalText(C::specificLotId),
        .memo = in.optionalText(C::memo),
        .isESPP = in.boolean(C::isESPP),
        .esppPlanId = in.optionalText(C::esppPlanId),
        .esppOfferingDate = in.optionalDate(C::esppOfferingDate),
        .esppOfferingFMV = in.optionalMoney(C::esppOfferingFMV),
        .esppPurchaseFMV = in.optionalMoney(C::esppPurchaseFMV),
        .createdAt = in.timestamp(C::createdAt),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

} // namespace

// Only this path applies magnitudeOf() to the two fair market values; readFields() fills the
// struct directly and keeps what the reader returns. The other amounts, including the total, are
// taken with whatever sign they have.
InvestmentTransaction
InvestmentTransaction::make(QString id, QString accountId, std::optional<QString> securityId, LocalDate date,
                            InvestmentAction action, ShareQuantity shares, MoneyAmount pricePerShare,
                            MoneyAmount commission, MoneyAmount totalAmount, CostBasisMethod costBasisMethod,
                            std::optional<QString> specificLotId, std::optional<QString> memo, bool isESPP,
                            std::optional<QString> esppPlanId, std::optional<LocalDate> esppOfferingDate,
                            std::optional<MoneyAmount> esppOfferingFMV, std::optional<MoneyAmount> esppPurchaseFMV,
                            QDateTime createdAt, QDateTime updatedAt) {
    return InvestmentTransaction{.id = std::move(id),
                                 .accountId = std::move(accountId),
                                 .securityId = std::move(securityId),
                                 .date = date,
                                 .action = action,
                                 .shares = shares,
                                 .pricePerShare = pricePerShare,
                                 .commission = commission,
                                 .totalAmount = totalAmount,
                                 .costBasisMethod = costBasisMethod,
                                 .specificLotId = std::move(specificLotId),
                                 .memo = std::move(memo),
                                 .isESPP = isESPP,
                                 .esppPlanId = std::move(esppPlanId),
                                 .esppOfferingDate = esppOfferingDate,
                                 .esppOfferingFMV = magnitudeOf(esppOfferingFMV),
                                 .esppPurchaseFMV = magnitudeOf(esppPurchaseFMV),
                                 .createdAt = std::move(createdAt),
                                 .updatedAt = std::move(updatedAt)};
}

MoneyAmount InvestmentTransaction::grossValue() const { return shares.marketValue(pricePerShare); }

MoneyAmount InvestmentTransaction::derivedCost() const {
    // An entered total is taken as already including commission: 10 shares at 25.00 with
    // commission 5.00 cost 255.00 when the total is zero, but exactly 250.00 when the total says
    // 250.00.
    if (totalAmount.isPositive())
        return totalAmount;
    return grossValue() + commission;
}

MoneyAmount InvestmentTransaction::derivedNetProceeds() const {
    if (totalAmount.isPositive())
        return totalAmount;
    // The floor applies only to the computed value: one share sold at 3.00 with commission 5.00
    // gives -2.00, returned as zero, so a sale never takes cash out.
    return std::max(grossValue() - commission, MoneyAmount::zero());
}

MoneyAmount InvestmentTransaction::cashEffect() const {
    // There is no default label, so a compiler that checks enum switches can point out a newly
    // added action; without a case it would fall through to the zero at the end.
    switch (action) {
    case InvestmentAction::dividend:
    case InvestmentAction::interest:
    case InvestmentAction::capGainShort:
    case InvestmentAction::capGainLong:
    case InvestmentAction::returnOfCapital:
    case InvestmentAction::cashIn:
        // The total is returned as entered, without taking its magnitude, so the direction is
        // right only while totalAmount keeps to the positive-size rule.
        return totalAmount;
    case InvestmentAction::cashOut:
    case InvestmentAction::fee:
        return totalAmount.negated();
    case InvestmentAction::buy:
        return derivedCost().negated();
    case InvestmentAction::sell:
        return derivedNetProceeds();
    // A reinvestment still has a derivedCost() for its lot, but the dividend pays for it, so the
    // cash stays unchanged.
    case InvestmentAction::reinvestDividend:
    case InvestmentAction::stockSplit:
    case InvestmentAction::addShares:
    case InvestmentAction::removeShares:
        break;
    }
    return MoneyAmount::zero();
}

MoneyAmount InvestmentTransaction::esppDiscountSavings() const {
    // The test for a missing FMV must come before the dereference that follows it; short-circuit
    // evaluation keeps an empty optional from being read.
    if (!isESPP || action != InvestmentAction::buy || !shares.isPositive() || !esppPurchaseFMV ||
        !esppPurchaseFMV->isPositive())
        return MoneyAmount::zero();
    // Not derivedCost(), which would add the commission and shrink the discount. With 10 shares, a
    // purchase FMV of 20.00, a price of 17.00 and no total, the cost is 170.00 and the savings are
    // 30.00.
    const MoneyAmount cost = totalAmount.isPositive() ? totalAmount : grossValue();
    return std::max(shares.marketValue(*esppPurchaseFMV) - cost, MoneyAmount::zero());
}

SqlRow InvestmentTransaction::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

InvestmentTransaction InvestmentTransaction::fromRow(const SqlRow& row) {
    // The message is handed over up front because the row reader reports a bad field by throwing,
    // so no check follows the read.
    const RecordRowReader in(row, "A stored investment transaction could not be read.");
    return readFields(in);
}

QJsonObject InvestmentTransaction::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<InvestmentTransaction> InvestmentTransaction::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    InvestmentTransaction transaction = readFields(in);
    // The JSON reader is asked only after all fields have been read; on failure the record already
    // built is dropped, so callers never receive a partly read transaction.
    if (!in.ok())
        return std::nullopt;
    return transaction;
}

void PrintTo(const InvestmentTransaction& t, std::ostream* out) {
    RecordPrinter(out, "InvestmentTransaction")
        .field("id", t.id)
        .field("accountId", t.accountId)
        .field("securityId", t.securityId)
        .field("date", t.date)
        .custom("action", [&](std::ostream* o) { PrintTo(t.action, o); })
        .field("shares", t.shares)
        .field("pricePerShare", t.pricePerShare)
        .field("commission", t.commission)
        .field("totalAmount", t.totalAmount)
        .custom("costBasisMethod", [&](std::ostream* o) { PrintTo(t.costBasisMethod, o); })
        .field("specificLotId", t.specificLotId)
        .field("memo", t.memo)
        .field("isESPP", t.isESPP)
        .field("esppPlanId", t.esppPlanId)
        .field("esppOfferingDate", t.esppOfferingDate)
        .field("esppOfferingFMV", t.esppOfferingFMV)
        .field("esppPurchaseFMV", t.esppPurchaseFMV)
        .field("createdAt", t.createdAt)
        .field("updatedAt", t.updatedAt);
}

} // namespace ledra
