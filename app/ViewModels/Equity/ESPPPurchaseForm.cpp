/*
 * Fills a purchase form from a plan's projection, previews its totals while the user types, and
 * checks it into a Purchase for recording. Shares and prices stay text, and each preview and the
 * final purchase read them afresh, so there is no cached number to keep in step. Previews answer
 * bad input with zero, whereas purchase answers it with a sentence.
 */
#include "ViewModels/Equity/ESPPPurchaseForm.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Services/Investments/PortfolioEngine.h"

#include <algorithm>
#include <stdexcept>

namespace quillfen {

namespace {

// A preview that would overflow shows nothing rather than stopping the form.
template <typename F> ledra::MoneyAmount orZero(F&& compute) {
    // Covers overflow alone; other exceptions leave the form as usual.
    try {
        return compute();
    } catch (const std::overflow_error&) {
        return ledra::MoneyAmount::zero();
    }
}

} // namespace

ESPPPurchaseForm ESPPPurchaseForm::prefilled(const ledra::ESPPPlanSummary& summary,
                                             const std::vector<ledra::AccountSummary>& accounts,
                                             const ledra::LocalDate& today) {
    ESPPPurchaseForm form;
    const ledra::ESPPPlan& plan = summary.plan;
    // The form keeps its own copy of the summary, because the toggle text, the purchase and the
    // confirmation all read the plan from it later.
    form.planSummary = summary;
    // With a purchase scheduled for June 30, opening the form on June 20 gives June 20, and
    // opening it on July 3 gives June 30.
    form.purchaseDate = std::min(plan.nextPurchaseDate, today);
    form.offeringDate = plan.currentOfferingStart;
    if (plan.destinationAccountId)
        form.accountId = *plan.destinationAccountId;
    else if (!accounts.empty())
        form.accountId = accounts.front().id();
    // A projection of zero leaves its field blank, so the user does not have to clear a
    // meaningless 0 and a missing price is caught on submit.
    if (summary.currentMarketPrice.isPositive())
        form.purchaseFMVText = fieldText(summary.currentMarketPrice);
    if (summary.projectedPurchasePrice.isPositive())
        form.pricePaidText = fieldText(summary.projectedPurchasePrice);
    if (plan.currentOfferingFMV && plan.currentOfferingFMV->isPositive())
        form.offeringFMVText = fieldText(*plan.currentOfferingFMV);
    if (summary.projectedSharesAtPurchase.isPositive())
        form.sharesText = fieldText(summary.projectedSharesAtPurchase);
    return form;
}

QString ESPPPurchaseForm::advanceToggleText() const {
    return QStringLiteral("Advance plan to next ") + QString::number(planSummary.plan.offeringPeriodMonths) +
           QStringLiteral("-month offering period");
}

ledra::MoneyAmount ESPPPurchaseForm::previewCashTotal() const {
    const auto shares = readTypedShares(sharesText);
    const auto price = readTypedAmount(pricePaidText);
    if (!shares || !shares->isPositive() || !price)
        return ledra::MoneyAmount::zero();
    return orZero([&] { return shares->marketValue(*price); });
}

ledra::MoneyAmount ESPPPurchaseForm::previewInstantSavings() const {
    const auto shares = readTypedShares(sharesText);
    const auto price = readTypedAmount(pricePaidText);
    const auto fmv = readTypedAmount(purchaseFMVText);
    // Equal prices give zero as well, so the savings are never negative. The test also covers
    // texts that do not read.
    if (!shares || !shares->isPositive() || !price || !fmv || !(*price < *fmv))
        return ledra::MoneyAmount::zero();
    // For 10 shares with an FMV of $100.00 bought at $85.00: $1,000.00 less $850.00 is $150.00.
    return orZero([&] { return shares->marketValue(*fmv) - shares->marketValue(*price); });
}

ledra::LocalDate ESPPPurchaseForm::previewQualifyingDate() const {
    return ledra::PortfolioEngine::esppQualifyingDate(purchaseDate, offeringDate);
}

// Account, shares and price are required and checked in that order; the two FMVs are optional.
std::variant<QString, ESPPPurchaseForm::Purchase> ESPPPurchaseForm::purchase() const {
    if (accountId.isEmpty())
        return QStringLiteral("Please select a destination brokerage account.");
    const auto shares = readTypedShares(sharesText);
    if (!shares || !shares->isPositive())
        return QStringLiteral("Enter a valid number of shares.");
    const auto price = readTypedAmount(pricePaidText);
    // Zero is refused, but a negative price passes and loses its sign below: -85 is recorded as
    // 85.
    if (!price || price->isZero())
        return QStringLiteral("Enter the discounted purchase price per share.");
    Purchase purchase;
    purchase.planId = planSummary.plan.id;
    purchase.purchaseDate = purchaseDate;
    purchase.shares = *shares;
    purchase.pricePaid = price->magnitude();
    const auto fmv = readTypedAmount(purchaseFMVText);
    // With no FMV to read, the price paid takes its place, so the field always holds a value.
    purchase.purchaseFMV = fmv ? fmv->magnitude() : purchase.pricePaid;
    // The offering FMV has no such substitute and stays empty.
    if (const auto offering = readTypedAmount(offeringFMVText))
        purchase.offeringFMV = offering->magnitude();
    purchase.offeringDate = offeringDate;
    purchase.accountId = accountId;
    purchase.advanceOfferingPeriod = advancePeriod;
    if (!memo.isEmpty())
        purchase.memo = memo;
    return purchase;
}

// The shares come from the purchase but the savings are computed again from the form's texts, so
// call this before the form is edited or refilled.
QString ESPPPurchaseForm::confirmation(const Purchase& purchase) const {
    return QStringLiteral("Recorded ESPP purchase of ") + purchase.shares.formattedWithUnit() + QStringLiteral(" ") +
           planSummary.plan.symbol + QStringLiteral(" (saved ") +
           previewInstantSavings().formatted(QStringLiteral("USD"), false, false) + QStringLiteral(")");
}

} // namespace quillfen
