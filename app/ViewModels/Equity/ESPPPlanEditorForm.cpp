/*
 * Holds what the user typed in the plan editor as text and turns it into a plan only on saving.
 * forNew and forExisting fill the form, the hint and cap are recomputed from the current texts on
 * each call, and plan checks the texts and then builds the record. Whether existing is set decides
 * between adding and updating throughout: titles, id, creation time and confirmation. Reading
 * falls back to defaults quietly, so each reader that matters first asks whether the text has a
 * problem.
 */
#include "ViewModels/Equity/ESPPPlanEditorForm.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include <charconv>
#include <stdexcept>

namespace quillfen {

namespace {

// An empty result from readTypedAmount becomes the fallback whatever its cause, so plan calls this
// only after typedAmountProblem has found nothing wrong with the text.
ledra::MoneyAmount amountOr(const QString& text, ledra::MoneyAmount fallback) {
    return readTypedAmount(text).value_or(fallback);
}

} // namespace

// Keeps six significant digits: 33.33333333 gives "33.3333", and very small or large values switch
// to an exponent, as 0.00001 does with "1e-05".
QString shortestPercentText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (result.ec != std::errc())
        return QString::number(value);
    // std::to_chars writes no terminating zero, so the length has to come from the end pointer it
    // returns.
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

// Each pair is the number of months stored in the form and its label. The table is built once and
// handed out by reference, so callers may hold on to it.
const std::array<std::pair<int, const char*>, 4>& ESPPPlanEditorForm::offeringPeriodChoices() {
    static const std::array<std::pair<int, const char*>, 4> choices{
        {{3, "3 Months (Quarterly)"}, {6, "6 Months (Semi-Annual)"}, {12, "12 Months (Annual)"}, {24, "24 Months"}}};
    return choices;
}

// The number is the count of paychecks a year that goes into the plan, not an index; the order is
// only that of the list.
const std::array<std::pair<int, const char*>, 4>& ESPPPlanEditorForm::payFrequencyChoices() {
    static const std::array<std::pair<int, const char*>, 4> choices{
        {{26, "Bi-weekly (26/yr)"}, {24, "Semi-monthly (24/yr)"}, {52, "Weekly (52/yr)"}, {12, "Monthly (12/yr)"}}};
    return choices;
}

ESPPPlanEditorForm ESPPPlanEditorForm::forNew(const std::vector<ledra::AccountSummary>& accounts,
                                              const ledra::LocalDate& today) {
    ESPPPlanEditorForm form;
    form.offeringStart = today;
    // The 6 here matches the default of offeringMonths; changing one without the other would open
    // the form with a date that contradicts its period. The day is clamped to the month: August 31
    // leads to the last day of February.
    form.nextPurchaseDate = today.addingMonthsClamped(6);
    if (!accounts.empty())
        form.destinationAccountId = accounts.front().id();
    return form;
}

ESPPPlanEditorForm ESPPPlanEditorForm::forExisting(const ledra::ESPPPlan& plan) {
    ESPPPlanEditorForm form;
    // Keeping the stored plan is what turns the form into an edit: plan later takes the id and
    // creation time from it.
    form.existing = plan;
    form.name = plan.name;
    form.employerName = plan.employerName;
    form.symbol = plan.symbol;
    form.hasLookback = plan.hasLookback;
    form.paychecksPerYear = static_cast<int>(plan.paychecksPerYear);
    form.isActive = plan.isActive;
    form.offeringMonths = static_cast<int>(plan.offeringPeriodMonths);
    // In the display locale's form, so that it reads back as typed text does.
    const QString discount = shortestPercentText(plan.discountPct);
    // A text with an exponent is left as it is; the others are converted to the field's number
    // form.
    form.discountPctText = discount.contains(u'e') ? discount : numberFieldText(discount);
    form.offeringStart = plan.currentOfferingStart;
    form.nextPurchaseDate = plan.nextPurchaseDate;
    form.offeringFMVText = plan.currentOfferingFMV ? fieldText(*plan.currentOfferingFMV) : QString();
    // A contribution of zero opens as a blank field, and a blank field is saved as zero again, so
    // the round trip changes nothing.
    form.paycheckContribText =
        plan.contributionPerPaycheck.isPositive() ? fieldText(plan.contributionPerPaycheck) : QString();
    form.accumulatedCashText = fieldText(plan.accumulatedCash);
    form.annualLimitText = fieldText(plan.annualFMVLimit);
    // The form writes "none" as an empty string for the account and the notes; plan turns both
    // back into empty optionals.
    form.destinationAccountId = plan.destinationAccountId.value_or(QString());
    form.notes = plan.notes.value_or(QString());
    return form;
}

// Recomputes the date from the offering start, not from the previous purchase date, so switching
// from 6 to 12 and back to 6 does not pile up months.
void ESPPPlanEditorForm::chooseOfferingMonths(int months) {
    // Picking the period already chosen must not overwrite a purchase date the user set by hand.
    if (months == offeringMonths)
        return;
    offeringMonths = months;
    nextPurchaseDate = offeringStart.addingMonthsClamped(months);
}

std::optional<double> ESPPPlanEditorForm::typedDiscount() const { return readTypedRate(discountPctText); }

std::optional<ledra::MoneyAmount> ESPPPlanEditorForm::safeCashCap() const {
    // Unreadable text has to be caught here, because below it would be indistinguishable from a
    // blank field and would yield a cap for terms nobody typed.
    if (!typedRateProblem(discountPctText).isEmpty() || !typedAmountProblem(annualLimitText).isEmpty())
        return std::nullopt;
    // A scratch plan that carries just the limit and the discount, so that the hint uses the same
    // calculation as the stored plan.
    ledra::ESPPPlan terms;
    terms.annualFMVLimit =
        readTypedAmount(annualLimitText).value_or(ledra::ESPPPlan::kIrsAnnualFMVLimit).magnitude();
    terms.discountPct = typedDiscount().value_or(15.0);
    // If the calculation overflows, the limit itself is returned, so an extreme entry still gives
    // a figure and the editor keeps running.
    try {
        return terms.maxSafeAnnualCashContribution();
    } catch (const std::overflow_error&) {
        return terms.annualFMVLimit;
    }
}

QString ESPPPlanEditorForm::hint() const {
    const std::optional<ledra::MoneyAmount> cap = safeCashCap();
    // A percent sign typed after the discount is not shown twice.
    QString discount = discountPctText.trimmed();
    // Trimmed again after the sign is cut, so "15 %" becomes "15" and not "15 " before the
    // sentence adds its own percent sign.
    if (discount.endsWith(u'%'))
        discount = discount.chopped(1).trimmed();
    return QStringLiteral("At ") + discount +
           QStringLiteral("% discount, max safe annual cash contribution is ") +
           (cap ? cap->formatted(QStringLiteral("USD"), false, false) : QStringLiteral("\u2014")) +
           QStringLiteral("/yr to stay within the statutory FMV cap.");
}

QString ESPPPlanEditorForm::title() const {
    return existing ? QStringLiteral("Edit ESPP Plan") : QStringLiteral("Add ESPP Plan");
}

QString ESPPPlanEditorForm::saveButtonTitle() const {
    return existing ? QStringLiteral("Update Plan") : QStringLiteral("Save ESPP Plan");
}

// Checks in a fixed order and returns the sentence of the first failure; the form itself is not
// changed. An update keeps the id and creation time of the existing plan, a new one takes newId
// and now, and both get now as the last argument.
std::variant<QString, ledra::ESPPPlan> ESPPPlanEditorForm::plan(const QString& newId, const QDateTime& now) const {
    const QString ticker = symbol.trimmed().toUpper();
    if (ticker.isEmpty())
        return QStringLiteral("Please enter a ticker symbol (e.g. VLMR).");
    // A number that does not read is refused, never stored as its default or as zero; a blank field
    // keeps the default its placeholder shows.
    const struct {
        // Refers to the form's own strings without copying them, which is fine for a table that
        // does not outlive this call.
        const QString& text;
        const char* what;
    } amounts[] = {{offeringFMVText, "offering start FMV"},
                   {paycheckContribText, "contribution per paycheck"},
                   {accumulatedCashText, "accumulated cash amount"},
                   {annualLimitText, "annual FMV limit"}};
    if (!typedRateProblem(discountPctText).isEmpty())
        return QStringLiteral("Please enter a valid discount.");
    // The table order decides which problem is reported when several amounts are wrong.
    for (const auto& amount : amounts)
        if (!typedAmountProblem(amount.text).isEmpty())
            return QStringLiteral("Please enter a valid %1.").arg(QLatin1String(amount.what));
    // A blank FMV stays empty and is passed on as such: unlike the other amounts it has no
    // default.
    const auto offeringFMV = readTypedAmount(offeringFMVText);
    // Through the record's own rules, so what is stored is what the service would keep: a limit of
    // zero or below becomes the statutory one, amounts their magnitude, the discount 0 to 50.
    return ledra::ESPPPlan::make(
        existing ? existing->id : newId, name.isEmpty() ? ticker + QStringLiteral(" ESPP") : name, employerName, ticker,
        existing ? existing->securityId : std::nullopt,
        destinationAccountId.isEmpty() ? std::nullopt : std::optional<QString>(destinationAccountId),
        typedDiscount().value_or(15.0), hasLookback, offeringMonths, offeringStart, offeringFMV, nextPurchaseDate,
        amountOr(paycheckContribText, ledra::MoneyAmount::zero()), paychecksPerYear,
        amountOr(accumulatedCashText, ledra::MoneyAmount::zero()),
        amountOr(annualLimitText, ledra::ESPPPlan::kIrsAnnualFMVLimit), isActive,
        notes.isEmpty() ? std::nullopt : std::optional<QString>(notes), existing ? existing->createdAt : now, now);
}

// Uses the stored name, not the typed one, since they can differ: a blank name with the ticker
// VLMR is saved as "VLMR ESPP".
QString ESPPPlanEditorForm::confirmation(const ledra::ESPPPlan& stored) const {
    return (existing ? QStringLiteral("Updated ESPP plan \u201c") : QStringLiteral("Added ESPP plan \u201c")) +
           stored.name + QStringLiteral("\u201d");
}

} // namespace quillfen
