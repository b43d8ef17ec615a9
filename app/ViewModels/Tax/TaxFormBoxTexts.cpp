#include "ViewModels/Tax/TaxFormBoxTexts.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "ImportExport/ParsedTaxDocument.h"

namespace quillfen {

using ledra::MoneyAmount;
using Box = TaxFormBoxTexts::Box;

namespace {

QString editText(MoneyAmount amount) { return amount.isZero() ? QString() : fieldText(amount); }
QString editText(const std::optional<MoneyAmount>& amount) { return amount ? fieldText(*amount) : QString(); }

// The same boxes of a record and of a parsed document.
template <typename Source> TaxFormBoxTexts fill(const Source& s) {
    TaxFormBoxTexts t;
    t[Box::grossIncome] = editText(s.grossIncome);
    t[Box::federalWithheld] = editText(s.federalTaxWithheld);
    t[Box::stateWithheld] = editText(s.stateTaxWithheld);
    t[Box::socialSecurity] = editText(s.socialSecurityTax);
    t[Box::medicare] = editText(s.medicareTax);
    t[Box::qualifiedDividends] = editText(s.qualifiedDividends);
    t[Box::shortTermGains] = editText(s.shortTermGains);
    t[Box::longTermGains] = editText(s.longTermGains);
    t[Box::mortgageInterest] = editText(s.mortgageInterest);
    t[Box::propertyTaxes] = editText(s.propertyTaxes);
    t[Box::preTax] = editText(s.preTaxContributions);
    t[Box::agi] = editText(s.agi);
    t[Box::taxableIncome] = editText(s.taxableIncome);
    t[Box::totalFederalTax] = editText(s.totalFederalTax);
    t[Box::totalStateTax] = editText(s.totalStateTax);
    t[Box::refundOrOwed] = editText(s.refundOrOwed);
    return t;
}

} // namespace

TaxFormBoxTexts TaxFormBoxTexts::fromRecord(const ledra::TaxFormRecord& record) { return fill(record); }

TaxFormBoxTexts TaxFormBoxTexts::fromParsed(const ledra::ParsedTaxDocument& parsed) { return fill(parsed); }

QString TaxFormBoxTexts::refusal(const QString& label, const QString& text) {
    if (typedAmountProblem(text).isEmpty())
        return {};
    QString name = label;
    if (name.endsWith(QStringLiteral(" ($)")))
        name.chop(4);
    return QStringLiteral("Please enter a valid amount for ") + name + QStringLiteral(".");
}

void TaxFormBoxTexts::applyTo(ledra::TaxFormRecord& r) const {
    const auto signedAmount = [this](Box b) { return readTypedAmount((*this)[b]).value_or(MoneyAmount::zero()); };
    const auto magnitude = [&](Box b) { return signedAmount(b).magnitude(); };
    const auto optionalAmount = [this](Box b) { return readTypedAmount((*this)[b]); };
    r.grossIncome = signedAmount(Box::grossIncome);
    r.shortTermGains = signedAmount(Box::shortTermGains);
    r.longTermGains = signedAmount(Box::longTermGains);
    r.federalTaxWithheld = magnitude(Box::federalWithheld);
    r.stateTaxWithheld = magnitude(Box::stateWithheld);
    r.socialSecurityTax = magnitude(Box::socialSecurity);
    r.medicareTax = magnitude(Box::medicare);
    r.qualifiedDividends = magnitude(Box::qualifiedDividends);
    r.mortgageInterest = magnitude(Box::mortgageInterest);
    r.propertyTaxes = magnitude(Box::propertyTaxes);
    r.preTaxContributions = magnitude(Box::preTax);
    r.agi = optionalAmount(Box::agi);
    r.taxableIncome = optionalAmount(Box::taxableIncome);
    r.totalFederalTax = optionalAmount(Box::totalFederalTax);
    r.totalStateTax = optionalAmount(Box::totalStateTax);
    r.refundOrOwed = optionalAmount(Box::refundOrOwed);
}

} // namespace quillfen
