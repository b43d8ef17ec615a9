/*
 * Converts tax form amounts to edit texts and back, for stored records and parsed documents alike.
 * Both sources run through one template, whose overloads of editText pick the blank rule from the
 * type of each amount. On the way back, applyTo() sorts the boxes into three groups: signed,
 * magnitude and optional. It skips unreadable text silently, so callers run refusal() on the shown
 * boxes first.
 */
#include "ViewModels/Tax/TaxFormBoxTexts.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "ImportExport/Documents/ParsedTaxDocument.h"

namespace quillfen {

using ledra::MoneyAmount;
using Box = TaxFormBoxTexts::Box;

namespace {

// A plain amount cannot tell zero from not given, so zero shows as blank; applyTo() reads the
// blank as zero again.
QString editText(MoneyAmount amount) { return amount.isZero() ? QString() : fieldText(amount); }
// A present zero keeps its text, since a blank would come back from applyTo() as absent.
QString editText(const std::optional<MoneyAmount>& amount) { return amount ? fieldText(*amount) : QString(); }

// The same boxes of a record and of a parsed document.
template <typename Source> TaxFormBoxTexts fill(const Source& s) {
    // Compiles for any source with these member names; a member renamed in just one of the two
    // types breaks the build here.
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
    // The unit suffix is four characters long and is cut from the sentence: "Medicare Tax ($)" is
    // named as "Medicare Tax".
    if (name.endsWith(QStringLiteral(" ($)")))
        name.chop(4);
    return QStringLiteral("Please enter a valid amount for ") + name + QStringLiteral(".");
}

void TaxFormBoxTexts::applyTo(ledra::TaxFormRecord& r) const {
    // Text that does not read (a box hidden for the form type, or one refused first) leaves the
    // record's figure as it is: the stored one when editing, none for a new record.
    const auto signedAmount = [this](Box b, MoneyAmount& to) {
        const QString& text = (*this)[b];
        // Blank is tested before reading, so clearing a box overwrites the earlier figure, while
        // unreadable text leaves it alone.
        if (text.trimmed().isEmpty())
            to = MoneyAmount::zero();
        else if (const auto amount = readTypedAmount(text))
            to = *amount;
    };
    // For amounts whose sign carries no meaning here: a typed -250 is stored as 250.
    const auto magnitude = [this](Box b, MoneyAmount& to) {
        const QString& text = (*this)[b];
        if (text.trimmed().isEmpty())
            to = MoneyAmount::zero();
        else if (const auto amount = readTypedAmount(text))
            to = amount->magnitude();
    };
    // Keeps the sign as well, which the refund box needs: 300 is a refund and -300 is an amount
    // owed.
    const auto optionalAmount = [this](Box b, std::optional<MoneyAmount>& to) {
        const QString& text = (*this)[b];
        if (text.trimmed().isEmpty())
            to.reset();
        else if (const auto amount = readTypedAmount(text))
            to = *amount;
    };
    // Losses are valid in these boxes, so a short-term result of -1200 must keep its minus.
    signedAmount(Box::grossIncome, r.grossIncome);
    signedAmount(Box::shortTermGains, r.shortTermGains);
    signedAmount(Box::longTermGains, r.longTermGains);
    magnitude(Box::federalWithheld, r.federalTaxWithheld);
    magnitude(Box::stateWithheld, r.stateTaxWithheld);
    magnitude(Box::socialSecurity, r.socialSecurityTax);
    magnitude(Box::medicare, r.medicareTax);
    magnitude(Box::qualifiedDividends, r.qualifiedDividends);
    magnitude(Box::mortgageInterest, r.mortgageInterest);
    magnitude(Box::propertyTaxes, r.propertyTaxes);
    magnitude(Box::preTax, r.preTaxContributions);
    optionalAmount(Box::agi, r.agi);
    optionalAmount(Box::taxableIncome, r.taxableIncome);
    optionalAmount(Box::totalFederalTax, r.totalFederalTax);
    optionalAmount(Box::totalStateTax, r.totalStateTax);
    optionalAmount(Box::refundOrOwed, r.refundOrOwed);
}

} // namespace quillfen
