/*
 * Normalizes loan terms, works out the escrow of one payment, and carries terms to and from SQL
 * rows and JSON. One shared field list writes both forms and a second one reads both, so a field
 * has the same name in each. Reading does not normalize, so terms read back may still hold
 * negative amounts or a zero term. A row that cannot be read throws, while unreadable JSON gives
 * no value.
 */
#include "Models/Loans/LoanTerms.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

#include <limits>

namespace ledra {

namespace {

using C = LoanTerms::Columns;

// Both the row and the JSON form hold the same fields under the same names.
template <typename Writer> void writeFields(const LoanTerms& t, Writer& out) {
    // The order follows Columns::all. A new field needs an entry here, in readFields, in the
    // column list and in PrintTo; one left out here is lost on saving.
    out.put(C::id, t.id);
    out.put(C::accountId, t.accountId);
    // Written as the case name, so parseLoanType has to accept each name that caseName gives.
    out.put(C::loanType, caseName(t.loanType));
    out.put(C::originalPrincipal, t.originalPrincipal);
    out.put(C::annualInterestRate, t.annualInterestRate);
    out.put(C::termMonths, t.termMonths);
    out.put(C::startDate, t.startDate);
    out.put(C::monthlyEscrow, t.monthlyEscrow);
    out.put(C::extraMonthlyPrincipal, t.extraMonthlyPrincipal);
    out.put(C::interestCategoryId, t.interestCategoryId);
    out.put(C::escrowCategoryId, t.escrowCategoryId);
    out.put(C::paymentAccountId, t.paymentAccountId);
    out.put(C::linkedAssetAccountId, t.linkedAssetAccountId);
    out.put(C::purchasePrice, t.purchasePrice);
    out.put(C::monthlyPropertyTaxEscrow, t.monthlyPropertyTaxEscrow);
    out.put(C::monthlyInsuranceEscrow, t.monthlyInsuranceEscrow);
    out.put(C::monthlyPMI, t.monthlyPMI);
    out.put(C::monthlyHOA, t.monthlyHOA);
    out.put(C::propertyTaxCategoryId, t.propertyTaxCategoryId);
    out.put(C::insuranceCategoryId, t.insuranceCategoryId);
    out.put(C::pmiCategoryId, t.pmiCategoryId);
    out.put(C::hoaCategoryId, t.hoaCategoryId);
    out.put(C::escrowBalance, t.escrowBalance);
    out.put(C::createdAt, t.createdAt);
    out.put(C::updatedAt, t.updatedAt);
}

template <typename Reader> LoanTerms readFields(Reader& in) {
    // Designated initializers must follow the struct's declaration order, and they are evaluated
    // in that order. A field left out would still compile and quietly take its default.
    return LoanTerms{
        .id = in.text(C::id),
        .accountId = in.text(C::accountId),
        .loanType = in.enumeration(C::loanType, &parseLoanType),
        .originalPrincipal = in.money(C::originalPrincipal),
        .annualInterestRate = in.real(C::annualInterestRate),
        .termMonths = in.integer(C::termMonths),
        .startDate = in.date(C::startDate),
        .monthlyEscrow = in.money(C::monthlyEscrow),
        .extraMonthlyPrincipal = in.money(C::extraMonthlyPrincipal),
        .interestCategoryId = in.optionalText(C::interestCategoryId),
        .escrowCategoryId = in.optionalText(C::escrowCategoryId),
        .paymentAccountId = in.optionalText(C::paymentAccountId),
        .linkedAssetAccountId = in.optionalText(C::linkedAssetAccountId),
        .purchasePrice = in.optionalMoney(C::purchasePrice),
        .monthlyPropertyTaxEscrow = in.money(C::monthlyPropertyTaxEscrow),
        .monthlyInsuranceEscrow = in.money(C::monthlyInsuranceEscrow),
        .monthlyPMI = in.money(C::monthlyPMI),
        .monthlyHOA = in.money(C::monthlyHOA),
        .propertyTaxCategoryId = in.optionalText(C::propertyTaxCategoryId),
        .insuranceCategoryId = in.optionalText(C::insuranceCategoryId),
        .pmiCategoryId = in.optionalText(C::pmiCategoryId),
        .hoaCategoryId = in.optionalText(C::hoaCategoryId),
        .escrowBalance = in.money(C::escrowBalance),
        .createdAt = in.timestamp(C::createdAt),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

// Whether the two escrow parts add up to more than zero. Their sum can leave the 64-bit range;
// it can only do so when both have the same sign, which then decides.
bool escrowPartsArePositive(MoneyAmount tax, MoneyAmount insurance) {
    std::int64_t sum = 0;
    // Opposite signs cannot overflow: 500.00 and -200.00 give raw 5000000 - 2000000 = 3000000,
    // which is positive. After an overflow the value in sum has wrapped, so the sign is taken from
    // a part instead.
    if (__builtin_add_overflow(tax.rawValue(), insurance.rawValue(), &sum))
        return tax.isPositive();
    return sum > 0;
}

} // namespace

// Works on a copy, so fields not touched below pass through unchanged. Normalizing a second time
// changes nothing.
LoanTerms LoanTerms::normalized() const {
    LoanTerms t = *this;
    t.originalPrincipal = originalPrincipal.magnitude();
    t.monthlyPropertyTaxEscrow = monthlyPropertyTaxEscrow.magnitude();
    t.monthlyInsuranceEscrow = monthlyInsuranceEscrow.magnitude();
    t.extraMonthlyPrincipal = extraMonthlyPrincipal.magnitude();
    t.monthlyPMI = monthlyPMI.magnitude();
    t.monthlyHOA = monthlyHOA.magnitude();
    // An absent price stays absent instead of becoming zero.
    if (purchasePrice)
        t.purchasePrice = purchasePrice->magnitude();
    // NaN fails every comparison, so the negated test catches it where a plain "< 0" would let it
    // through.
    if (!(annualInterestRate >= 0)) // also NaN
        t.annualInterestRate = 0;
    if (termMonths < 1)
        t.termMonths = 1;
    // Must follow the magnitudes above, because it tests the parts in t, not the original ones.
    // Parts of -300.00 and 150.00 have become 300.00 and 150.00, so the single figure is
    // overwritten with 450.00. With both parts zero, the magnitude of the single figure is kept.
    t.monthlyEscrow = escrowPartsArePositive(t.monthlyPropertyTaxEscrow, t.monthlyInsuranceEscrow)
                          ? t.effectiveMonthlyEscrow()
                          : monthlyEscrow.magnitude();
    return t;
}

// Looks at the sum, not at each part: one part alone is enough, while 100.00 and -100.00 in terms
// that were not normalized count as not itemized.
bool LoanTerms::usesItemizedEscrow() const {
    return escrowPartsArePositive(monthlyPropertyTaxEscrow, monthlyInsuranceEscrow);
}

// Parts of 300.00 and 150.00 give 450.00 even if the single figure says 400.00; with both parts
// zero the result is 400.00.
MoneyAmount LoanTerms::effectiveMonthlyEscrow() const {
    if (!usesItemizedEscrow())
        return monthlyEscrow;
    // The parts are known to add up to more than zero here, so an overflow can only be upwards and
    // the maximum is the right end of the range.
    std::int64_t sum = 0;
    // Two stored parts whose sum leaves the range hold no escrow anyone pays; the largest amount
    // stands in rather than a wrapped figure.
    if (__builtin_add_overflow(monthlyPropertyTaxEscrow.rawValue(), monthlyInsuranceEscrow.rawValue(), &sum))
        return MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    return MoneyAmount::fromRaw(sum);
}

SqlRow LoanTerms::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

LoanTerms LoanTerms::fromRow(const SqlRow& row) {
    // The message is handed to the reader up front, so readFields needs no error handling of its
    // own.
    const RecordRowReader in(row, "Stored loan terms could not be read.");
    return readFields(in);
}

QJsonObject LoanTerms::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<LoanTerms> LoanTerms::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    LoanTerms terms = readFields(in);
    // readFields builds a complete value even when a field was bad; the reader remembers the
    // failure, so this check has to come after all fields are read and before the terms are used.
    if (!in.ok()) return std::nullopt;
    return terms;
}

// GoogleTest looks for a function with this name and signature to show a value in a failed
// assertion. Fields are printed as held, without normalizing.
void PrintTo(const LoanTerms& t, std::ostream* out) {
    RecordPrinter(out, "LoanTerms")
        .field("id", t.id)
        .field("accountId", t.accountId)
        .custom("loanType", [&](std::ostream* o) { PrintTo(t.loanType, o); })
        .field("originalPrincipal", t.originalPrincipal)
        .field("annualInterestRate", t.annualInterestRate)
        .field("termMonths", t.termMonths)
        .field("startDate", t.startDate)
        .field("monthlyEscrow", t.monthlyEscrow)
        .field("extraMonthlyPrincipal", t.extraMonthlyPrincipal)
        .field("interestCategoryId", t.interestCategoryId)
        .field("escrowCategoryId", t.escrowCategoryId)
        .field("paymentAccountId", t.paymentAccountId)
        .field("linkedAssetAccountId", t.linkedAssetAccountId)
        .field("purchasePrice", t.purchasePrice)
        .field("monthlyPropertyTaxEscrow", t.monthlyPropertyTaxEscrow)
        .field("monthlyInsuranceEscrow", t.monthlyInsuranceEscrow)
        .field("monthlyPMI", t.monthlyPMI)
        .field("monthlyHOA", t.monthlyHOA)
        .field("propertyTaxCategoryId", t.propertyTaxCategoryId)
        .field("insuranceCategoryId", t.insuranceCategoryId)
        .field("pmiCategoryId", t.pmiCategoryId)
        .field("hoaCategoryId", t.hoaCategoryId)
        .field("escrowBalance", t.escrowBalance)
        .field("createdAt", t.createdAt)
        .field("updatedAt", t.updatedAt);
}

} // namespace ledra
