/*
 * Moves one year's tax settings between the struct and its database row, and holds the rules for
 * which values are acceptable. Neither toRow nor fromRow calls normalized(), so code that builds a
 * profile must normalise it before storing it. A row is read without correcting its values, and a
 * damaged state rate is dealt with only when the rate is used. A new field has to be added to the
 * column names, both row functions and the dump together.
 */
#include "Models/Tax/TaxYearProfile.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"
#include "Models/Records/RecordSupport.h"

#include <cmath>

namespace ledra {

namespace {

using C = TaxYearProfile::Columns;

} // namespace

// Both ends count as valid: 0 and 100 pass, while -1, 100.5 and NaN do not.
bool TaxYearProfile::hasValidStateRate() const {
    return std::isfinite(effectiveStateRatePct) && effectiveStateRatePct >= 0.0 &&
           effectiveStateRatePct <= kLargestStateRatePct;
}

TaxYearProfile TaxYearProfile::normalized() const {
    // Works on a copy, so fields not touched below, such as the overrides and updatedAt, carry
    // over unchanged; a negative override keeps its sign.
    TaxYearProfile p = *this;
    // The type is spelled out because the literal 0 is an int and std::max could not deduce one
    // common type.
    p.dependentsCount = std::max<std::int64_t>(dependentsCount, 0);
    p.stateName = nilIfBlank(stateName);
    p.notes = nilIfBlank(notes);
    // A rate of -3 becomes 0, but a rate of 150 is left as it is; hasValidStateRate() still
    // refuses it afterwards and usableStateRatePct() gives 0 for it.
    if (!std::isfinite(effectiveStateRatePct) || effectiveStateRatePct < 0.0)
        p.effectiveStateRatePct = 0.0;
    p.charitableContributions = charitableContributions.magnitude();
    p.medicalExpenses = medicalExpenses.magnitude();
    p.otherItemizedDeductions = otherItemizedDeductions.magnitude();
    p.preTaxRetirement401k = preTaxRetirement401k.magnitude();
    p.preTaxHSA = preTaxHSA.magnitude();
    p.traditionalIRA = traditionalIRA.magnitude();
    return p;
}

SqlRow TaxYearProfile::toRow() const {
    RecordRowWriter out;
    out.put(C::taxYear, taxYear);
    // Stored by name, which fromRow parses back, so renaming a status would leave existing rows
    // unreadable.
    out.put(C::filingStatus, caseName(filingStatus));
    out.put(C::dependentsCount, dependentsCount);
    out.put(C::stateName, stateName);
    out.put(C::effectiveStateRatePct, effectiveStateRatePct);
    // The overrides stay optional in the row because none means computed, whereas a stated zero is
    // a figure in its own right.
    out.put(C::overrideAGI, overrideAGI);
    out.put(C::overrideTaxableIncome, overrideTaxableIncome);
    out.put(C::overrideTotalFederalTax, overrideTotalFederalTax);
    out.put(C::charitableContributions, charitableContributions);
    out.put(C::medicalExpenses, medicalExpenses);
    out.put(C::otherItemizedDeductions, otherItemizedDeductions);
    out.put(C::preTaxRetirement401k, preTaxRetirement401k);
    out.put(C::preTaxHSA, preTaxHSA);
    out.put(C::traditionalIRA, traditionalIRA);
    out.put(C::notes, notes);
    out.put(C::updatedAt, updatedAt);
    return out.row();
}

// The inverse of toRow, column by column. The reader is given the message for a row it cannot
// read, so failures here need no handling of their own.
TaxYearProfile TaxYearProfile::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored tax year profile could not be read.");
    return TaxYearProfile{
        .taxYear = in.integer(C::taxYear),
        .filingStatus = in.enumeration(C::filingStatus, &parseTaxFilingStatus),
        .dependentsCount = in.integer(C::dependentsCount),
        .stateName = in.optionalText(C::stateName),
        .effectiveStateRatePct = in.real(C::effectiveStateRatePct),
        .overrideAGI = in.optionalMoney(C::overrideAGI),
        .overrideTaxableIncome = in.optionalMoney(C::overrideTaxableIncome),
        .overrideTotalFederalTax = in.optionalMoney(C::overrideTotalFederalTax),
        .charitableContributions = in.money(C::charitableContributions),
        .medicalExpenses = in.money(C::medicalExpenses),
        .otherItemizedDeductions = in.money(C::otherItemizedDeductions),
        .preTaxRetirement401k = in.money(C::preTaxRetirement401k),
        .preTaxHSA = in.money(C::preTaxHSA),
        .traditionalIRA = in.money(C::traditionalIRA),
        .notes = in.optionalText(C::notes),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

// Prints every field that `==` compares, in column order.
void PrintTo(const TaxYearProfile& p, std::ostream* out) {
    RecordPrinter(out, "TaxYearProfile")
        .field("taxYear", p.taxYear)
        .custom("filingStatus", [&](std::ostream* o) { PrintTo(p.filingStatus, o); })
        .field("dependentsCount", p.dependentsCount)
        .field("stateName", p.stateName)
        .field("effectiveStateRatePct", p.effectiveStateRatePct)
        .field("overrideAGI", p.overrideAGI)
        .field("overrideTaxableIncome", p.overrideTaxableIncome)
        .field("overrideTotalFederalTax", p.overrideTotalFederalTax)
        .field("charitableContributions", p.charitableContributions)
        .field("medicalExpenses", p.medicalExpenses)
        .field("otherItemizedDeductions", p.otherItemizedDeductions)
        .field("preTaxRetirement401k", p.preTaxRetirement401k)
        .field("preTaxHSA", p.preTaxHSA)
        .field("traditionalIRA", p.traditionalIRA)
        .field("notes", p.notes)
        .field("updatedAt", p.updatedAt);
}

} // namespace ledra
