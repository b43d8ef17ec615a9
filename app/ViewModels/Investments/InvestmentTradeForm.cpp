/*
 * Keeps a trade as typed texts and choices and turns it into a transaction record. forNew and
 * forExisting fill the fields, the action decides which sections show, and validate asks the same
 * questions to choose which figures it reads. recomputeTotal and previewESPPDiscountSavings work
 * from the same texts but report no problem: the first leaves the total alone, the second gives
 * zero. validate returns either the first problem as a sentence or a submission for the caller to
 * store.
 */
#include "ViewModels/Investments/InvestmentTradeForm.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Records/RecordSupport.h"
#include "Models/Values/ShareQuantity.h"

namespace quillfen {

namespace {

using ledra::InvestmentAction;

// An amount field: nothing typed is zero; text that does not read, or a negative amount, is refused.
std::optional<ledra::MoneyAmount> readAmount(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return ledra::MoneyAmount::zero();
    const auto amount = readTypedAmount(trimmed);
    if (!amount || amount->isNegative())
        return std::nullopt;
    return amount;
}

// Blank and unreadable text both give none, so the caller cannot tell them apart. A sign is
// dropped: -12.50 is taken as 12.50.
std::optional<ledra::MoneyAmount> readOptionalAmount(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto amount = readTypedAmount(trimmed);
    if (!amount)
        return std::nullopt;
    return amount->magnitude();
}

QString editString(const ledra::MoneyAmount& amount) {
    // Zero shows as an empty field, and readAmount reads an empty field as zero, so a stored zero
    // comes back unchanged from an edit.
    return amount.isPositive() ? fieldText(amount) : QString();
}

ledra::LocalDate sixMonthsBefore(const ledra::LocalDate& today) {
    // Shifts from the first of the month, which exists in every month, and then limits the day. 31
    // August goes to 1 February, and the day becomes 28, or 29 in a leap year.
    const QDate shifted = QDate(static_cast<int>(today.year), static_cast<int>(today.month), 1).addMonths(-6);
    const int day = std::min(static_cast<int>(today.day), shifted.daysInMonth());
    return ledra::LocalDate(shifted.year(), shifted.month(), day);
}

} // namespace

InvestmentTradeForm InvestmentTradeForm::forNew(const std::optional<QString>& defaultAccountId,
                                                const std::vector<ledra::AccountSummary>& investmentAccounts,
                                                std::vector<ledra::Security> securities,
                                                const ledra::LocalDate& today) {
    InvestmentTradeForm form;
    form.date = today;
    // In the display locale's form, so that it reads as typed text does.
    form.commissionText = fieldText(ledra::MoneyAmount::zero());
    form.esppOfferingDate = sixMonthsBefore(today);
    if (defaultAccountId)
        form.accountId = *defaultAccountId;
    else if (!investmentAccounts.empty())
        form.accountId = investmentAccounts.front().id();
    form.securities = std::move(securities);
    // The first security is picked in advance; with none to pick from, the form opens on the new
    // ticker fields.
    if (!form.securities.empty())
        form.securityId = form.securities.front().id;
    form.creatingNewSecurity = form.securities.empty();
    return form;
}

InvestmentTradeForm InvestmentTradeForm::forExisting(const ledra::InvestmentTransaction& transaction,
                                                     std::vector<ledra::Security> securities,
                                                     const ledra::LocalDate& today) {
    InvestmentTradeForm form;
    // Marks the form as an edit: validate then keeps the record's id and creation time, and
    // setAction leaves the security alone.
    form.existing = transaction;
    form.securities = std::move(securities);
    form.accountId = transaction.accountId;
    form.action = transaction.action;
    form.securityId = transaction.securityId;
    form.costBasisMethod = transaction.costBasisMethod;
    form.specificLotId = transaction.specificLotId;
    form.isESPP = transaction.isESPP;
    form.esppPlanId = transaction.esppPlanId;
    form.date = transaction.date;
    form.sharesText = transaction.shares.isPositive() ? fieldText(transaction.shares) : QString();
    form.priceText = editString(transaction.pricePerShare);
    form.totalAmountText = editString(transaction.totalAmount);
    // Shown even when zero, as in a new form, whereas a zero price or total leaves its field
    // blank.
    form.commissionText = fieldText(transaction.commission);
    form.memo = transaction.memo.value_or(QString());
    form.esppPurchaseFMVText = transaction.esppPurchaseFMV ? fieldText(*transaction.esppPurchaseFMV) : QString();
    form.esppOfferingFMVText = transaction.esppOfferingFMV ? fieldText(*transaction.esppOfferingFMV) : QString();
    // The form always holds an offering date, so a record without one gets a starting value
    // counted from today. validate stores it only for an ESPP buy.
    form.esppOfferingDate = transaction.esppOfferingDate.value_or(sixMonthsBefore(today));
    return form;
}

bool InvestmentTradeForm::isShareAction(InvestmentAction action) {
    switch (action) {
    case InvestmentAction::buy:
    case InvestmentAction::sell:
    case InvestmentAction::reinvestDividend:
    // A split counts as a share action because its ratio is typed into the shares field.
    case InvestmentAction::stockSplit:
    case InvestmentAction::addShares:
    case InvestmentAction::removeShares:
        return true;
    default:
        return false;
    }
}

bool InvestmentTradeForm::isCashAction(InvestmentAction action) {
    // Interest is listed here although it may name a security, so code that drops the security for
    // cash actions has to deal with interest first.
    return action == InvestmentAction::interest || action == InvestmentAction::cashIn ||
           action == InvestmentAction::cashOut || action == InvestmentAction::fee;
}

bool InvestmentTradeForm::showsSecuritySection() const {
    // Interest is not excluded, because the user may pick the security that paid it.
    return action != InvestmentAction::cashIn && action != InvestmentAction::cashOut && action != InvestmentAction::fee;
}

bool InvestmentTradeForm::showsPricing() const {
    return isShareAction(action) && action != InvestmentAction::stockSplit;
}

bool InvestmentTradeForm::showsTotal() const { return action != InvestmentAction::stockSplit; }

std::optional<QString> InvestmentTradeForm::hint() const {
    switch (action) {
    case InvestmentAction::buy:
        return QStringLiteral("Buy deducts cash from this brokerage account. Use \"Add Shares (Transfer In)\" to "
                              "enter existing holdings without affecting cash.");
    case InvestmentAction::addShares:
        return QStringLiteral("Adds existing shares and cost basis without deducting from your brokerage cash "
                              "balance.");
    case InvestmentAction::interest:
        return QStringLiteral("Leave Interest Source set to \"Uninvested Cash\" for brokerage cash sweep interest, "
                              "or pick a bond/security ticker.");
    default:
        return std::nullopt;
    }
}

void InvestmentTradeForm::setAction(InvestmentAction next) {
    // Choosing the same action again must not reset anything, or a source picked for interest
    // would be lost.
    if (next == action)
        return;
    action = next;
    // A new interest entry is cash sweep interest until the user picks a source.
    if (next == InvestmentAction::interest && !existing)
        securityId.reset();
}

// Works out the total from shares, price and commission: 10 shares at 25.00 with a commission of
// 5.00 give 255.00 for a buy and 245.00 for a sale. While a figure is missing or cannot be read,
// the typed total stays.
void InvestmentTradeForm::recomputeTotal() {
    const auto shares = readTypedShares(sharesText.trimmed());
    if (sharesText.trimmed().isEmpty() || !shares)
        return;
    const auto price = readTypedAmount(priceText.trimmed());
    if (priceText.trimmed().isEmpty() || !price)
        return;
    // A commission that does not read leaves the total as it is (the save refuses it), never
    // worked out as if none were charged.
    if (!typedAmountProblem(commissionText).isEmpty())
        return;
    // Text with a problem has already returned above, so zero stands in only where the field
    // passes without giving an amount.
    const auto commission = readTypedAmount(commissionText.trimmed()).value_or(ledra::MoneyAmount::zero());
    try {
        const ledra::MoneyAmount gross = shares->marketValue(*price);
        ledra::MoneyAmount total = action == InvestmentAction::sell ? gross - commission : gross + commission;
        // A sale worth 3.00 with a commission of 5.00 gives 0.00 and not -2.00, since validate
        // refuses a negative total.
        if (action == InvestmentAction::sell && total.isNegative())
            total = ledra::MoneyAmount::zero();
        totalAmountText = fieldText(total);
    } catch (const std::exception&) {
        // A figure beyond the range of money leaves the total as typed.
    }
}

ledra::MoneyAmount InvestmentTradeForm::previewESPPDiscountSavings() const {
    if (!isESPP || action != InvestmentAction::buy)
        return ledra::MoneyAmount::zero();
    const auto shares = readTypedShares(sharesText.trimmed());
    const auto price = readTypedAmount(priceText.trimmed());
    const auto fmv = readTypedAmount(esppPurchaseFMVText.trimmed());
    // The market value must be above the price paid: 100.00 against 85.00 goes on to the
    // calculation, 85.00 against 85.00 gives zero.
    if (!shares || !shares->isPositive() || !price || !price->isPositive() || !fmv || !(*fmv > *price))
        return ledra::MoneyAmount::zero();
    // The saving is worked out by the transaction type itself on a throwaway draft, so the form
    // keeps no formula of its own that could drift from it.
    ledra::InvestmentTransaction draft;
    draft.action = InvestmentAction::buy;
    draft.isESPP = true;
    draft.shares = *shares;
    draft.pricePerShare = *price;
    draft.totalAmount = readTypedAmount(totalAmountText.trimmed()).value_or(ledra::MoneyAmount::zero());
    draft.esppPurchaseFMV = *fmv;
    try {
        return draft.esppDiscountSavings();
    } catch (const std::exception&) {
        return ledra::MoneyAmount::zero();
    }
}

std::vector<ledra::OpenTaxLot> InvestmentTradeForm::matchingOpenLots(const std::vector<ledra::OpenTaxLot>& lots) const {
    std::vector<ledra::OpenTaxLot> matching;
    // Without a chosen security no lot can match, so the list is empty and does not offer the
    // whole account.
    if (!securityId)
        return matching;
    // Both account and security must agree, as the same security may be held in several accounts.
    // The order of the given lots is kept.
    for (const auto& lot : lots)
        if (lot.accountId == accountId && lot.security.id == *securityId)
            matching.push_back(lot);
    return matching;
}

QString InvestmentTradeForm::lotLabel(const ledra::OpenTaxLot& lot) {
    // Reads as date, shares, cost per share and term. Any term other than long-term is labelled
    // "Short-Term".
    return lot.acquiredDate.formattedShort() + QStringLiteral(" \u2022 ") + lot.remainingShares.formattedWithUnit() +
           QStringLiteral(" @ ") + lot.costPerShare().formatted(QStringLiteral("USD")) + QStringLiteral(" (") +
           (lot.holdingTerm == ledra::HoldingTerm::longTerm ? QStringLiteral("Long-Term")
                                                            : QStringLiteral("Short-Term")) +
           u')';
}

// Checks run in a fixed order and the first problem is returned. The form itself is not changed,
// so the user can correct it and try again.
std::variant<QString, InvestmentTradeForm::Submission> InvestmentTradeForm::validate(const QDateTime& now) const {
    if (accountId.isEmpty())
        return QStringLiteral("Please select an investment account.");
    // Fields the action does not show are stored as zero, whatever they still hold.
    ledra::ShareQuantity shares;
    if (isShareAction(action)) {
        // Text that cannot be read leaves the shares at their starting value, so it gets the same
        // message as a zero or negative number.
        const auto read = readTypedShares(sharesText.trimmed());
        if (read)
            shares = *read;
        if (!shares.isPositive())
            return action == InvestmentAction::stockSplit ? QStringLiteral("Enter a positive split ratio.")
                                                          : QStringLiteral("Enter a positive share quantity.");
    }
    ledra::MoneyAmount price;
    ledra::MoneyAmount commission;
    ledra::MoneyAmount total;
    if (showsPricing()) {
        // A blank price or commission counts as zero and passes; only unreadable or negative text
        // is refused.
        const auto readPrice = readAmount(priceText);
        if (!readPrice)
            return QStringLiteral("Enter a valid price.");
        const auto readCommission = readAmount(commissionText);
        if (!readCommission)
            return QStringLiteral("Enter a valid commission.");
        price = *readPrice;
        commission = *readCommission;
    }
    if (showsTotal()) {
        // The total is taken as typed and not compared with shares times price: 10 shares at 25.00
        // with a total of 300.00 are accepted.
        const auto readTotal = readAmount(totalAmountText);
        if (!readTotal)
            return QStringLiteral("Enter a valid total.");
        total = *readTotal;
    }

    Submission submission;
    std::optional<QString> security;
    // Has to come before the cash test, which also matches interest and would drop the chosen
    // source.
    if (action == InvestmentAction::interest) {
        security = securityId;
    } else if (isCashAction(action)) {
        security.reset();
    } else if (showsNewTickerFields()) {
        // Spaces around the ticker go and letters become capitals, so " vti " is stored as "VTI".
        const QString symbol = newTickerSymbol.trimmed().toUpper();
        if (symbol.isEmpty())
            return QStringLiteral("Please enter a ticker symbol (e.g. VTI or AAPL).");
        // The new security travels in the submission under a fresh id, and the transaction's own
        // security stays empty in this branch. A blank name falls back to the ticker.
        submission.newSecurity =
            ledra::Security::make(ledra::newRecordId(), symbol, newSecurityName.isEmpty() ? symbol : newSecurityName,
                                  newSecurityType, newAssetClass, QStringLiteral("USD"), true, std::nullopt, now);
    } else {
        if (!securityId)
            return QStringLiteral("Please select a security or switch to New Ticker.");
        security = securityId;
    }

    // A tick left over from a buy has no effect once the action is something else; the plan,
    // offering date and market values are then left out too.
    const bool espp = action == InvestmentAction::buy && isESPP;
    std::optional<ledra::MoneyAmount> purchaseFMV;
    // With no readable market value the price stands in: a price of 85.00 is stored as a value of
    // 85.00, which shows no discount.
    if (espp)
        purchaseFMV = readOptionalAmount(esppPurchaseFMVText).value_or(price);
    // An edit keeps its id and creation time and takes a new time of change; a new record gets a
    // fresh id and the same time for both. The lot is kept only under the specific identification
    // method, so a lot picked before switching methods is not stored.
    submission.transaction = ledra::InvestmentTransaction::make(
        existing ? existing->id : ledra::newRecordId(), accountId, security, date, action, shares, price, commission,
        total, costBasisMethod, costBasisMethod == ledra::CostBasisMethod::specificId ? specificLotId : std::nullopt,
        memo, espp, espp ? esppPlanId : std::nullopt,
        espp ? std::optional<ledra::LocalDate>(esppOfferingDate) : std::nullopt,
        espp ? readOptionalAmount(esppOfferingFMVText) : std::nullopt, purchaseFMV,
        existing ? existing->createdAt : now, now);
    return submission;
}

QString InvestmentTradeForm::savedText() const {
    return (existing ? QStringLiteral("Updated ") : QStringLiteral("Recorded ")) + displayName(action);
}

} // namespace quillfen
