/*
 * Turns a loan's next scheduled payment, the typed one-time extra and the two switches into the
 * rows and the total of the payment sheet. The extra and the shortage are settled first, so they
 * are filled in even when the loan has no next payment. Rows are then added in display order, and
 * parts other than principal appear only when above zero. The total is summed from the payment's
 * own figures, not from the rows, and an overflow leaves it unset.
 */
#include "ViewModels/Loans/LoanPaymentPreview.h"

#include "Models/Loans/LoanType.h"
#include "ViewModels/Loans/LoanEditorViewModel.h"
#include "ViewModels/Loans/LoanPresentation.h"

#include <algorithm>
#include <stdexcept>

namespace quillfen {

using ledra::MoneyAmount;

LoanPaymentPreview LoanPaymentPreview::make(const ledra::LoanScheduleSummary& loan, const QString& extraText,
                                            bool includeHOA, bool includeEscrowShortage) {
    LoanPaymentPreview preview;
    const std::optional<MoneyAmount> extra = readAmountMagnitude(extraText);
    // An extra above the limit counts as zero in the sums below; this flag tells it apart from a
    // typed zero.
    preview.extraTooLarge = !extra;
    preview.extraPrincipal = extra.value_or(MoneyAmount::zero());
    preview.shortage = loan.escrowIntelligence ? loan.escrowIntelligence->activeMonthlyShortageRepayment.magnitude()
                                               : MoneyAmount::zero();
    const std::optional<ledra::AmortizationRow>& next = loan.nextPaymentBreakdown;
    // Zero rather than none, because a missing total stands for an overflow.
    if (!next) {
        preview.totalOutflow = MoneyAmount::zero();
        return preview;
    }
    try {
        // The cap applies to scheduled and extra principal together: 800.00 scheduled plus 500.00
        // extra on a balance of 1,000.00 gives 1,000.00. The addition runs before the cap, so it
        // needs the try block as well.
        const MoneyAmount principal =
            std::min(next->principalPaid + next->extraPrincipalPaid + preview.extraPrincipal, loan.currentBalance);
        const bool mortgage = loan.terms.loanType == ledra::LoanType::mortgage;
        preview.lines.push_back({QStringLiteral("Loan Principal Reduction"), principal,
                                 QStringLiteral("Reduces Balance"), LoanTint::green});
        if (next->interestPaid.isPositive())
            preview.lines.push_back(
                {mortgage ? QStringLiteral("Mortgage Interest") : QStringLiteral("Loan Interest"), next->interestPaid,
                 mortgage ? std::optional<QString>(QStringLiteral("Tax-Deductible (1098)")) : std::nullopt,
                 LoanTint::orange});
        if (next->propertyTaxPaid.isPositive())
            preview.lines.push_back({QStringLiteral("Property Tax Escrow"), next->propertyTaxPaid,
                                     QStringLiteral("Tax-Deductible (Sched A)"), LoanTint::blue});
        if (next->insurancePaid.isPositive())
            preview.lines.push_back(
                {QStringLiteral("Homeowners Insurance Escrow"), next->insurancePaid, std::nullopt, LoanTint::purple});
        // Stands in when escrow comes as one figure without a tax or insurance part; with either
        // part present it would list the same money twice.
        if (next->propertyTaxPaid.isZero() && next->insurancePaid.isZero() && next->escrowPaid.isPositive())
            preview.lines.push_back(
                {QStringLiteral("Escrow (Tax & Insurance)"), next->escrowPaid, std::nullopt, LoanTint::blue});
        if (includeEscrowShortage && loan.escrowIntelligence && preview.shortage.isPositive())
            preview.lines.push_back({QStringLiteral("Escrow Shortage Repayment"), preview.shortage,
                                     QStringLiteral("1/12 Annual Shortage"), LoanTint::orange});
        if (next->pmiPaid.isPositive())
            preview.lines.push_back(
                {QStringLiteral("Private Mortgage Insurance (PMI)"), next->pmiPaid, std::nullopt, LoanTint::pink});
        if (includeHOA && loan.terms.monthlyHOA.isPositive())
            preview.lines.push_back(
                {QStringLiteral("HOA / Condo Dues"), loan.terms.monthlyHOA, std::nullopt, LoanTint::teal});
        // Escrow enters once, through escrowPaid; the tax and insurance rows are not added on top
        // of it.
        preview.totalOutflow = next->interestPaid + principal + next->escrowPaid + next->pmiPaid +
                               (includeHOA ? loan.terms.monthlyHOA : MoneyAmount::zero()) +
                               (includeEscrowShortage ? preview.shortage : MoneyAmount::zero());
    } catch (const std::overflow_error&) {
        // Rows added before the overflow stay in the preview.
        preview.totalOutflow.reset();
    }
    return preview;
}

} // namespace quillfen
