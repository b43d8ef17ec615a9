#include "Models/Tax/TaxFormRecord.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"
#include "Models/Records/RecordSupport.h"

namespace ledra {

namespace {

using C = TaxFormRecord::Columns;

} // namespace

TaxFormRecord TaxFormRecord::normalized() const {
    TaxFormRecord r = *this;
    r.issuerName = issuerName.trimmed();
    r.accountOrEINLast4 = nilIfBlank(accountOrEINLast4);
    r.sourceFileName = nilIfBlank(sourceFileName);
    r.notes = nilIfBlank(notes);
    r.federalTaxWithheld = federalTaxWithheld.magnitude();
    r.stateTaxWithheld = stateTaxWithheld.magnitude();
    r.socialSecurityTax = socialSecurityTax.magnitude();
    r.medicareTax = medicareTax.magnitude();
    r.qualifiedDividends = qualifiedDividends.magnitude();
    r.mortgageInterest = mortgageInterest.magnitude();
    r.propertyTaxes = propertyTaxes.magnitude();
    r.preTaxContributions = preTaxContributions.magnitude();
    return r;
}

SqlRow TaxFormRecord::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::taxYear, taxYear);
    out.put(C::formType, caseName(formType));
    out.put(C::issuerName, issuerName);
    out.put(C::accountOrEINLast4, accountOrEINLast4);
    out.put(C::grossIncome, grossIncome);
    out.put(C::federalTaxWithheld, federalTaxWithheld);
    out.put(C::stateTaxWithheld, stateTaxWithheld);
    out.put(C::socialSecurityTax, socialSecurityTax);
    out.put(C::medicareTax, medicareTax);
    out.put(C::qualifiedDividends, qualifiedDividends);
    out.put(C::shortTermGains, shortTermGains);
    out.put(C::longTermGains, longTermGains);
    out.put(C::mortgageInterest, mortgageInterest);
    out.put(C::propertyTaxes, propertyTaxes);
    out.put(C::preTaxContributions, preTaxContributions);
    out.put(C::agi, agi);
    out.put(C::taxableIncome, taxableIncome);
    out.put(C::totalFederalTax, totalFederalTax);
    out.put(C::totalStateTax, totalStateTax);
    out.put(C::refundOrOwed, refundOrOwed);
    out.put(C::sourceFileName, sourceFileName);
    out.put(C::attachmentId, attachmentId);
    out.put(C::notes, notes);
    out.put(C::createdAt, createdAt);
    out.put(C::updatedAt, updatedAt);
    return out.row();
}

TaxFormRecord TaxFormRecord::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored tax form could not be read.");
    return TaxFormRecord{
        .id = in.text(C::id),
        .taxYear = in.integer(C::taxYear),
        .formType = in.enumeration(C::formType, &parseTaxFormType),
        .issuerName = in.text(C::issuerName),
        .accountOrEINLast4 = in.optionalText(C::accountOrEINLast4),
        .grossIncome = in.money(C::grossIncome),
        .federalTaxWithheld = in.money(C::federalTaxWithheld),
        .stateTaxWithheld = in.money(C::stateTaxWithheld),
        .socialSecurityTax = in.money(C::socialSecurityTax),
        .medicareTax = in.money(C::medicareTax),
        .qualifiedDividends = in.money(C::qualifiedDividends),
        .shortTermGains = in.money(C::shortTermGains),
        .longTermGains = in.money(C::longTermGains),
        .mortgageInterest = in.money(C::mortgageInterest),
        .propertyTaxes = in.money(C::propertyTaxes),
        .preTaxContributions = in.money(C::preTaxContributions),
        .agi = in.optionalMoney(C::agi),
        .taxableIncome = in.optionalMoney(C::taxableIncome),
        .totalFederalTax = in.optionalMoney(C::totalFederalTax),
        .totalStateTax = in.optionalMoney(C::totalStateTax),
        .refundOrOwed = in.optionalMoney(C::refundOrOwed),
        .sourceFileName = in.optionalText(C::sourceFileName),
        .attachmentId = in.optionalText(C::attachmentId),
        .notes = in.optionalText(C::notes),
        .createdAt = in.timestamp(C::createdAt),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

void PrintTo(const TaxFormRecord& r, std::ostream* out) {
    RecordPrinter(out, "TaxFormRecord")
        .field("id", r.id)
        .field("taxYear", r.taxYear)
        .custom("formType", [&](std::ostream* o) { PrintTo(r.formType, o); })
        .field("issuerName", r.issuerName)
        .field("accountOrEINLast4", r.accountOrEINLast4)
        .field("grossIncome", r.grossIncome)
        .field("federalTaxWithheld", r.federalTaxWithheld)
        .field("stateTaxWithheld", r.stateTaxWithheld)
        .field("socialSecurityTax", r.socialSecurityTax)
        .field("medicareTax", r.medicareTax)
        .field("qualifiedDividends", r.qualifiedDividends)
        .field("shortTermGains", r.shortTermGains)
        .field("longTermGains", r.longTermGains)
        .field("mortgageInterest", r.mortgageInterest)
        .field("propertyTaxes", r.propertyTaxes)
        .field("preTaxContributions", r.preTaxContributions)
        .field("agi", r.agi)
        .field("taxableIncome", r.taxableIncome)
        .field("totalFederalTax", r.totalFederalTax)
        .field("totalStateTax", r.totalStateTax)
        .field("refundOrOwed", r.refundOrOwed)
        .field("sourceFileName", r.sourceFileName)
        .field("attachmentId", r.attachmentId)
        .field("notes", r.notes)
        .field("createdAt", r.createdAt)
        .field("updatedAt", r.updatedAt);
}

} // namespace ledra
